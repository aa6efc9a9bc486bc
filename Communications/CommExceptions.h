#pragma once
// The link's failures, one class per cause. Each is an empty class of its own, thrown by value and
// caught by reference; the transfer threads catch each class separately and show its fixed text.

// No answer within the time-out: the connect wait, an Ethernet read, a wait of the packet layer.
class TcommTimeoutException {};
// The USB device is not there, or its receive queue cannot be read.
class TnoDeviceAttachedException {};
// Opening the link failed.
class TinitializationException {};
// Initialisation failed for any reason but a time-out.
class TbadInitializationException {};
// Link mode, holder or settings missing, or a link mode that is not serial, USB or Ethernet.
class TuninitializedCommModeException {};
// A packet layer without a module, or a module whose packet size is 0.
class TinvalidCommModuleException {};
// A get with a command length or packet count of 0.
class TinvalidDataLengthException {};
// The cancel hook answered true during a wait.
class ToperationCancelledException {};

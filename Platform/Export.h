#pragma once
// Plug-ins are built with hidden visibility; the classes and functions they take from kvplatform are
// marked here so that their symbols and type information stay visible across the library boundary.

#define KV_EXPORT __attribute__((visibility("default")))

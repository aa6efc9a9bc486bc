#pragma once
// The base of every screen that fills the main window: the host's home frame and the working frame of
// each plug-in. The host calls refreshFrame() each time it brings a frame to the front, so that the
// plug-in can reload the data files another plug-in may have changed meanwhile.

#include "Platform/Export.h"

#include <QFrame>

class KV_EXPORT Tkv480Frame : public QFrame {
    Q_OBJECT

public:
    explicit Tkv480Frame(QWidget *owner = nullptr);
    ~Tkv480Frame() override;

    virtual void refreshFrame();
};

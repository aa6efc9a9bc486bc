#include "PluginComponents/TpluginfrmProgress.h"

TpluginfrmProgress::TpluginfrmProgress(QWidget *owner, TcommStruct *request)
    : TfrmProgress(owner, request)
{
    setDirectionChecked(false);
}

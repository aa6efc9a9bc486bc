#include "PluginComponents/TSafetyfrmProgress.h"

TSafetyfrmProgress::TSafetyfrmProgress(QWidget *owner, TcommStruct *request)
    : TfrmProgress(owner, request, NullRequestText)
{
    setDirectionChecked(false);
}

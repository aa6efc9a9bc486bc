#include "PluginComponents/TSafetycomSelectFrm.h"

TSafetycomSelectFrm::TSafetycomSelectFrm(QWidget *owner)
    : TcomSelectFrm(owner)
{
}

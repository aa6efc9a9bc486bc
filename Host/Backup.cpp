#include "Host/Backup.h"

void createBackup(const char *)
{
}

void restoreBackup(const char *)
{
}

void showBackupRestoreDialog(QWidget *)
{
}

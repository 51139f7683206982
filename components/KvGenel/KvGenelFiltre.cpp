// Filter collection of library windows.
#include "KvGenelU.h"

void TKvGenelCmp::FFormFiltreBitir(QObject *Form, QObject *ActionList)
{
    Q_UNUSED(Form);
    Q_UNUSED(ActionList);
}

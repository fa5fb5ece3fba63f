#include "backoffice/menuworks/FormExtensions.h"

namespace menuworks {

QObject* BuildExtendedForm(QWidget*)
{
    return nullptr;
}

void InitExtendedInterface(QWidget*) {}
void PutExtendedData(QWidget*) {}
void GetExtendedData(QWidget*) {}
void ClearExtendedForm(QWidget*) {}
void LockExtendedForm(QWidget*) {}
void UnlockExtendedForm(QWidget*) {}
void DisposeExtendedForm(QWidget*) {}

bool ValidateExtendedForm(QWidget*)
{
    return true;
}

void ClearFormCache() {}

} // namespace menuworks

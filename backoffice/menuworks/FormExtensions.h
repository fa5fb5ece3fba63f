#pragma once

class QObject;
class QWidget;

namespace menuworks {

// The points at which every catalogue editor hands over to the
// form-extension engine: the extended form is built when the editor loads,
// its interface set up with the editor's, its data moved with the object's,
// it is cleared, locked and unlocked with the editor's controls, asked
// before a save, and disposed when the editor unloads. Until an
// installation defines extended forms each of these does nothing: no
// extended form is built, and validation lets every save go on.
QObject* BuildExtendedForm(QWidget* form);
void InitExtendedInterface(QWidget* form);
void PutExtendedData(QWidget* form);
void GetExtendedData(QWidget* form);
void ClearExtendedForm(QWidget* form);
void LockExtendedForm(QWidget* form);
void UnlockExtendedForm(QWidget* form);
void DisposeExtendedForm(QWidget* form);
bool ValidateExtendedForm(QWidget* form);
// Empties the cache of extended-form definitions.
void ClearFormCache();

} // namespace menuworks

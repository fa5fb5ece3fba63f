#pragma once

#include "pos/shared/tables/screens/AccountDialogs.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace pos {

class PosApplication;
class dlgJoin;
class dlgSelCuenta;
class dlgSplit;
class frmTableService;

// The account operations both programs' table screens share: printing the
// bill and closing an account (right QJ1-20-11-007), reopening a closed one
// (QJ1-20-11-008, not while it has an invoice), printing it again, joining
// two accounts and splitting one (through their dialogs), and choosing a
// split table's sub-account. One per screen, owned by it.
class TableAccountOperations : public QObject
{
    Q_OBJECT
public:
    TableAccountOperations(PosApplication& app, frmTableService& screen);
    ~TableAccountOperations() override;

    // The screen's operations object, made on first use.
    static TableAccountOperations& of(PosApplication& app, frmTableService& screen);

    // One of the shared account buttons by its object name ("BtnCerrarMesa",
    // "btnReimprimir", "btnUnir", "btnDividir"); false when it is not one.
    bool Operacion(const QString& button);

    bool CerrarCuentaMesa();
    // Hands the selected account to the sale's cancellation (the whole
    // account or its orders, rights QJ1-20-11-009 and QJ1-20-11-010); the
    // cancellation refreshes the screen itself.
    void CancelarCuentaMesa();
    bool ReabrirCuentaMesa();
    // The sub-account chooser for a split table's accounts.
    void ElegirSubcuenta(const QStringList& accounts);
    // The join dialog with these accounts preselected (either may be empty).
    void UnirMesasSeleccionadas(const QString& first, const QString& second);

private:
    class ScreenLink;
    AccountDialogContext dialogContext();
    bool granted(const char* right) const;

    PosApplication& m_app;
    frmTableService& m_screen;
    QPointer<dlgJoin> m_join;
    QPointer<dlgSplit> m_split;
    QPointer<dlgSelCuenta> m_subAccounts;
    std::unique_ptr<ScreenLink> m_link;
};

} // namespace pos

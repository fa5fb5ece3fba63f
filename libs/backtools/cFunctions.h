#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Connection.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>

namespace backtools {

class dlgKb;

// The touch input dialogs of the cashier and waiter programs: the numeric
// keypad, the indications picker with its free-text entry, and the ticket
// browser; and a recordset opener on the connection handed in.
class cFunctions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
public:
    explicit cFunctions(QObject* parent = nullptr);
    ~cFunctions() override;

    db::Connection* ADOCnn() const { return m_connection; }
    void setADOCnn(db::Connection* connection) { m_connection = connection; }
    Q_INVOKABLE void SetDataObjects(db::Connection* cnn) { m_connection = cnn; }

    // The keypad: the entered number when the user accepts, -1 when the
    // user cancels or the keypad times out.
    Q_INVOKABLE double SetAmount(double dbNumber = 0, const QString& sTitle = QStringLiteral("Indicar cantidad"));

    // The indications picker: the chosen lines joined with CR LF when the
    // user accepts, otherwise txtData exactly as passed. iAdic is not used.
    QString dlg_indicaciones(const QString& Title, const QString& txtData, const QString& txtValues, Currency& iAdic);
    Q_INVOKABLE QString dlg_indicaciones(const QString& Title, const QString& txtData, const QString& txtValues);

    // Rows of a statement on ADOCnn (see backtools::openRecordSet): nothing
    // for a statement without rows or a failure, which shows its message.
    std::optional<db::Recordset> OpenRecordSet(const QString& sql, const QVariantList& values = {});

    // Shows the ticket browser; nothing chosen there comes back.
    Q_INVOKABLE void BuscarTicket();

    // The free-text entry, kept for the object's life so a text left in it
    // is there the next time.
    dlgKb* textEntry() const { return m_textEntry.get(); }

private:
    QPointer<db::Connection> m_connection;
    std::unique_ptr<dlgKb> m_textEntry;
};

} // namespace backtools

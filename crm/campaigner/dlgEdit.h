#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace widgets {
class eFKSelector;
class SelectorRows;
class TouchButton;
} // namespace widgets
namespace db { class Connection; }

namespace campaigner {

class Campaigner;

// "Información de proyecto": one sales project followed up (its
// temperature, won or lost, the point-of-sale customer it is linked to and
// that customer's latest amount, the next call, the CRM dialogs of its
// organisation and contact), or a new project made for a person, an
// organisation or no party. The opener sets ThisObj, PKProyecto (0 for a
// new project), PKOrganizacion or PKPersona with Origen, and Motor; after
// a save PKProyecto holds the new project's key.
//
// A new project (goal, project, state and courtesy call) is saved in one
// transaction whose commit is checked: a step that fails leaves nothing
// written. The buttons that act on the project stay disabled until there
// is one.
class dlgEdit : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QObject* ThisObj READ thisObj WRITE setThisObj)
    Q_PROPERTY(qint32 PKProyecto MEMBER PKProyecto)
    Q_PROPERTY(qint32 PKOrganizacion MEMBER PKOrganizacion)
    Q_PROPERTY(qint32 PKPersona MEMBER PKPersona)
    Q_PROPERTY(int Origen MEMBER Origen)
    Q_PROPERTY(qint16 Motor MEMBER Motor)
public:
    explicit dlgEdit(QWidget* parent = nullptr);

    QPointer<Campaigner> ThisObj;
    qint32 PKProyecto = 0;
    qint32 PKOrganizacion = 0;
    qint32 PKPersona = 0;
    int Origen = 0;
    qint16 Motor = 0;

    QObject* thisObj() const;
    void setThisObj(QObject* service);

    // The associated customer's newest sale document of kind 1, its total
    // less discounts plus taxes; 0 with none or on any error.
    Currency MontoUltimaVenta();
    // 32 upper-case hexadecimal digits made by the engine ("" on error).
    QString NewGUID();
    // The amount as the dialog shows it ("$ 1,234.50").
    static QString formatAmount(const Currency& amount);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Refrescar();
    void refreshExisting();
    void refreshNew();
    void selObjetivo(qint64 key);
    void CargarListas();
    void CargarContactos(qint64 organisation);
    void CargarEmpresas(qint64 person);
    void CargarObjetivos();
    // A selector's rows: the statement, with "column = key" when the key
    // is above 0 (the column is one of this dialog's own names).
    std::shared_ptr<widgets::SelectorRows> partyRows(const QString& sql, const QString& filterColumn, qint64 key);
    void enableProjectButtons(bool open);
    // The executive of the contact, else of the company; 0 when neither
    // names one that exists.
    qint32 executiveOf(qint64 contact, qint64 company);

    void cStatus_Click(int index);
    void closeAs(int status, const QString& question);
    void cmdCliente_Click();
    void cmdCotizacion_Click();
    void cmdAgendar_Click();
    void cmdEditOrg_Click();
    void Command1_Click();
    void saveProyect_Click();

    db::Connection* cnn() const;
    bool mysqlForm() const { return Motor == 1; }
    bool execute(const QString& sql, const QVariantList& values);
    // The first row of a statement; none when it fails or gives no row.
    std::optional<db::Recordset> firstRow(const QString& sql, const QVariantList& values);

    qint32 m_executive = 0;
    QString m_customerCode;
    bool m_loaded = false;

    widgets::eFKSelector* selectorEmpresa;
    widgets::TouchButton* cmdEditOrg;
    widgets::eFKSelector* selectorContacto;
    widgets::TouchButton* Command1;
    QComboBox* cbObjetivo;
    QLineEdit* txDescripcion;
    QPlainTextEdit* txtInfo;
    widgets::TouchButton* cmdCliente;
    widgets::TouchButton* cmdCotizacion;
    QLabel* lblMonto;
    QLabel* lblStatus;
    QComboBox* cStatus;
    QLabel* lblActividad;
    widgets::TouchButton* cmdAgendar;
    widgets::TouchButton* cmdVenta;
    widgets::TouchButton* cmdPerdido;
    widgets::TouchButton* saveProyect;
    widgets::TouchButton* cmdClose;
};

// Makes the project and lead-intake dialogs by name ("dlgEdit", "dlgAlta")
// for the service's operations. Registering again changes nothing.
void registerDialogs();

} // namespace campaigner

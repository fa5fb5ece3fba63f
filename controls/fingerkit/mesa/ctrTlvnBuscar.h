#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

#include "framework/db/Connection.h"
namespace widgets { class CaptionBand; class TouchButton; }

namespace fingerkit::mesa {
class AutoCodigo;
class CustomerRecord;
struct CustomerEntries;
}

namespace fingerkit {

// The touch panel with which a cashier or waiter picks the customer of a
// sale: a search box, the list of matches, the customer page for a new or
// an existing customer (three tabs) and a panel offering a default
// customer. It reports the choice through OnClickOK and a refusal through
// OnClickCancel; hiding it afterwards is the host's business. It writes to
// the database only when a customer is saved from its page (the address and
// the customer together, see mesa::CustomerRecord).
//
// Resizing lays the current page out again and keeps what was typed.
class ctrTlvnBuscar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool EditAfterFind MEMBER EditAfterFind)
    Q_PROPERTY(bool NoPG MEMBER NoPG)
    Q_PROPERTY(qint64 DivisaPredeterminada MEMBER DivisaPredeterminada)
    Q_PROPERTY(bool AlwaysShowResult MEMBER AlwaysShowResult)
    Q_PROPERTY(int Mode READ mode)
public:
    enum enOption { cBuscar = 0, cResultado = 1, cNuevoCliente = 2, cConfirmarCliente = 3, cShowDefault = 4,
                    cNinguno = 99 };
    Q_ENUM(enOption)

    explicit ctrTlvnBuscar(QWidget* parent = nullptr);
    ~ctrTlvnBuscar() override;

    bool EditAfterFind = false;
    bool NoPG = false;
    qint64 DivisaPredeterminada = 0;
    bool AlwaysShowResult = false;

    int mode() const { return m_mode; }

    Q_INVOKABLE void NewCustomer();
    Q_INVOKABLE void SetConnection(db::Connection* Cnn);
    Q_INVOKABLE void SetDefaultText(const QString& V);
    Q_INVOKABLE void ShowFind(const QString& sText = {});
    Q_INVOKABLE void UpdateCtrs();
    Q_INVOKABLE void ShowSelCustomer(qint64 Sys_PK);
    Q_INVOKABLE void ShowDefaultCustomer(qint64 PKCliente, const QString& sNombre);

signals:
    void OnCtrlGotFocus(QObject* Ctr);
    void OnClickOK(qint64 PK, const QString& ID, const QString& Desc, const QString& Notas);
    void OnClickCancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearchPages();
    void buildCustomerPage();
    void watchFocus(QWidget* w);
    void digitsOnly(QWidget* w);

    void Search();
    void ShowResults();
    void ArrangePage();
    void ArrangeBackground();
    void ReleaseCustomer();
    void StartNewCustomer(const QString& text);
    void centreFrame(int width, int height, bool clampNegative);
    void layoutCurrent();
    int arrangeCustomerFields(int width, int height);
    void okAction();
    void cancelAction();

    // The customer page.
    void ShowCustomer(qint64 key, const QString& text);
    bool SaveCustomer();
    bool LoadCustomer(qint64 key);
    void ClearCustomer();
    void LoadCountries();
    void LoadStates(qint64 country);
    void LoadCities(qint64 state);
    void LoadCustomerTypes();
    void facturarChanged();
    void tabChanged(int index);
    mesa::CustomerEntries pageEntries() const;
    void report(qint64 pk, const QString& id, const QString& desc, const QString& notas);

    QPointer<db::Connection> m_cnn;
    mesa::AutoCodigo* m_codes;
    std::unique_ptr<mesa::CustomerRecord> m_record;
    int m_mode = cBuscar;
    qint64 m_defaultKey = 0;
    QString m_defaultName;

    widgets::CaptionBand* m_bk;
    QFrame* m_frame;
    widgets::CaptionBand* m_title;
    QLabel* m_label1;
    QLineEdit* m_txtBuscar;
    widgets::TouchButton* m_btnBuscar;
    QTreeWidget* m_lvw;
    QTabWidget* m_tab;
    // The captioned boxes of each page of the customer's tabs, in reading
    // order; they are laid out in as many columns as the room asks for.
    struct PageField {
        QWidget* caption;
        QWidget* field;
    };
    std::vector<std::vector<PageField>> m_pageFields;
    QLabel* m_lblNotasCliente;
    widgets::TouchButton* m_btnBuscar2;
    widgets::TouchButton* m_btnNuevo;
    widgets::TouchButton* m_btnOK;
    widgets::TouchButton* m_btnCancel;
    QFrame* m_picPred;
    QLineEdit* m_txtPred;

    QLineEdit* m_txtTel1;
    QLineEdit* m_txtNombre;
    QLineEdit* m_txtDir;
    QLineEdit* m_txtRef;
    QLineEdit* m_txtCol;
    QLineEdit* m_txtCP;
    QLineEdit* m_txteMail;
    QCheckBox* m_check1;
    QLineEdit* m_txtRFC;
    QLineEdit* m_txtCURP;
    QLineEdit* m_txtNotasVenta;
    QComboBox* m_cmbPais;
    QComboBox* m_cmbEdo;
    QComboBox* m_cmbCd;
    QComboBox* m_cmbTCliente;
    QLineEdit* m_txtCodigo;
    QLineEdit* m_txtTelAlt;
    QLineEdit* m_txtRFC2;
    QLineEdit* m_txtCURP2;
    QLineEdit* m_txtNotasCliente;
};

} // namespace fingerkit

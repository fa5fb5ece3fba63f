#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

#include "framework/db/Connection.h"
namespace widgets { class CaptionBand; class TouchButton; }

namespace fingerkit {

class ctrTlvnBuscar;

// The panel in which a user opens a table account or changes the data of an
// open one: table number, waiter, persons, an optional customer and notes.
// It checks the entries against the floor plan and the open accounts
// (mesa::validateOpening) and hands them to its host in OnClickOK; it writes
// nothing to the database. The customer is found with the embedded search
// control "ctrB", laid over the whole panel while the user searches.
//
// The table list holds the plan's free tables as LoadData found them; a
// typed number is checked again against the open accounts when OK is
// pressed, and the host checks it once more inside the transaction that
// creates the sale.
class ctrAbrirMesa : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* lUM READ lUM WRITE setlUM)
    Q_PROPERTY(bool SoloIndicarNumPersonas READ SoloIndicarNumPersonas WRITE setSoloIndicarNumPersonas)
    Q_PROPERTY(qint64 DivisaPredeterminada MEMBER DivisaPredeterminada)
    Q_PROPERTY(qint64 Sys_PKVenta MEMBER Sys_PKVenta)
    Q_PROPERTY(QString NombreMesero READ NombreMesero)
public:
    explicit ctrAbrirMesa(QWidget* parent = nullptr);
    ~ctrAbrirMesa() override;

    qint64 DivisaPredeterminada = 0;
    qint64 Sys_PKVenta = 0;

    // The current-user object (or the user manager) whose CheckItem decides
    // the right to open a table outside the plan.
    QObject* lUM() const { return m_users.data(); }
    void setlUM(QObject* users) { m_users = users; }
    bool SoloIndicarNumPersonas() const { return m_soloPersonas; }
    void setSoloIndicarNumPersonas(bool on) { m_soloPersonas = on; }
    QString NombreMesero() const;

    Q_INVOKABLE void Dispose();
    Q_INVOKABLE void LoadData(db::Connection* mADOCnn);
    Q_INVOKABLE void SetDefault(const QString& IDMesa = {}, qint64 Mesero = 0, qint64 PKCliente = 0,
                                int CantPersonas = -1, const QString& Notas = {}, bool Edit = false);
    Q_INVOKABLE void DiseableWaiter(bool boDis);
    Q_INVOKABLE void Pantalla(bool Enabled);

    ctrTlvnBuscar* searchControl() const { return m_ctrB; }
    // The free tables of the plan, as the table box lists them.
    QStringList tableList() const;

signals:
    void OnCtrlGotFocus(QObject* Ctr);
    void OnClickOK(const QString& IDMesa, qint64 Mesero, qint64 PKCliente, int CantPersonas, const QString& Notas,
                   bool Edit);
    void OnClickCancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearPanel();
    void layoutPersonsOnly();
    void layoutPanel();
    void okClicked();
    void searchClicked();
    void personsChanged();
    bool mayOpenOutsidePlan();

    QPointer<QObject> m_users;
    QPointer<db::Connection> m_cnn;
    bool m_soloPersonas = false;
    bool m_edit = false;
    QString m_presetTable;
    qint64 m_presetWaiter = 0;

    widgets::CaptionBand* m_bk;
    QFrame* m_efrm;
    widgets::CaptionBand* m_title;
    QLabel* m_label1;
    QComboBox* m_cmbMesa;
    QComboBox* m_cmbMesero;
    QLabel* m_label3;
    QLineEdit* m_txtPersonas;
    QLineEdit* m_txtCliente;
    widgets::TouchButton* m_btnBuscar;
    QLineEdit* m_txtNotas;
    widgets::TouchButton* m_btnOK;
    widgets::TouchButton* m_btnCancel;
    QFrame* m_pichide;
    QLineEdit* m_txtNumPersonas2;
    widgets::TouchButton* m_btnMenos;
    widgets::TouchButton* m_btnMas;
    ctrTlvnBuscar* m_ctrB;
};

} // namespace fingerkit

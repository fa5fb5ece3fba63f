#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QComboBox;
class QRadioButton;
class QTimeEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace contactdeck {

// "Agendar próximo contacto": when a prospect is to be called again, in a
// number of hours or minutes from now or on a day and time of the
// calendar. The caller sets PK_Contacto and AdoCnn and shows it; OK stores
// the time, once confirmed, into the prospect's uf_proxcontac.
class dlgAgendarContacto : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAgendarContacto(QWidget* parent = nullptr);

    qint32 PK_Contacto = 0;
    QPointer<db::Connection> AdoCnn;

    // The next contact the chosen controls name, counted from `now`.
    QDateTime chosenTime(const QDateTime& now) const;

private:
    void optionChosen();
    void amountChosen(int index);
    void cmdOk_Click();

    QRadioButton* opt1;
    QComboBox* cmbTiempo;
    QComboBox* cmbMedida;
    QRadioButton* opt2;
    QCalendarWidget* cal;
    QTimeEdit* dtHora;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
};

} // namespace contactdeck

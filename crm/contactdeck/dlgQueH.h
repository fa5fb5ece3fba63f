#pragma once

#include <QDialog>
#include <QList>

class QRadioButton;

namespace widgets { class TouchButton; }

namespace contactdeck {

class ctrDnContacts;

// "¿Qué hacer?": what follows a call or a touch on a prospect. The caller
// sets `ctr`, shows it and reads `Respuesta`: 1 schedule the next call,
// 2 create a project, 3 mark without interest, 4 discard; 0 when the
// window was closed without a choice. "Enviar un correo" writes to the
// prospect while the dialog stays open.
class dlgQueH : public QDialog
{
    Q_OBJECT
public:
    explicit dlgQueH(QWidget* parent = nullptr);

    qint16 Respuesta = 0;
    ctrDnContacts* ctr = nullptr;

private:
    void cmdOk_Click();
    void cmdMail_Click();

    QList<QRadioButton*> m_options;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdMail;
};

} // namespace contactdeck

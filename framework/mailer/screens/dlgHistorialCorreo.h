#pragma once

#include "framework/mailer/MailStore.h"

#include <QDialog>

class QPlainTextEdit;
class QTreeWidget;

namespace widgets { class TouchButton; }

namespace mailer {

// "Historial de correos": the messages kept for a recipient, newest first
// ("Fecha", "Para", "Asunto", "Usuario"), and the chosen one's text beside
// (the newest at the start). "Cerrar" closes it.
class dlgHistorialCorreo : public QDialog
{
    Q_OBJECT
public:
    dlgHistorialCorreo(const QList<SentMail>& sent, QWidget* parent = nullptr);

protected:
    // Lies whole above a docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void showChosen();

    QList<SentMail> m_sent;
    QTreeWidget* lvwCorreos;
    QPlainTextEdit* txtCorreo;
    widgets::TouchButton* cmdCerrar;
};

} // namespace mailer

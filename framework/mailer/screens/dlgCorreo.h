#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace widgets { class TouchButton; }

namespace mailer {

class Composer;

// "Enviar correo": a message to the recipient's addresses, with the copy
// addresses, the subject and the body, which a template of the template
// folder can fill in ("Plantilla"). "Enviar" sends it through the composer
// and closes once the transport accepted it (Sent() true); a message that
// is refused tells why and stays open with what was written. "Cancelar"
// sends nothing.
class dlgCorreo : public QDialog
{
    Q_OBJECT
public:
    dlgCorreo(Composer& composer, QString recipient, QWidget* parent = nullptr);

    // Fills the boxes; a template name chooses that template (its subject
    // and body, unless a subject or body is given).
    void fill(const QString& addresses, const QString& copyTo, const QString& subject, const QString& body,
              const QString& templateName);
    bool Sent() const { return m_sent; }

protected:
    // Lies whole above a docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void templateChosen(int index);
    void cmdEnviar_Click();

    Composer& m_composer;
    QString m_recipient;
    bool m_sent = false;
    QLineEdit* txtPara;
    QLineEdit* txtCC;
    QComboBox* cboPlantilla;
    QLineEdit* txtAsunto;
    QPlainTextEdit* txtCuerpo;
    widgets::TouchButton* cmdEnviar;
    widgets::TouchButton* cmdCancel;
};

} // namespace mailer

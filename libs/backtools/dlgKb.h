#pragma once

#include <QDialog>

class QLineEdit;

namespace fingerkit {
class HStdKeyboard;
}

namespace backtools {

// Free text for the indications picker: a field, the on-screen keyboard
// and "Confirmar y otro más", "Confirmar y cerrar", "Cerrar". Each
// confirmed text is handed out through entryConfirmed; "Cerrar" keeps the
// text in the field for the next time the dialog opens.
class dlgKb : public QDialog
{
    Q_OBJECT
public:
    explicit dlgKb(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_txt; }
    fingerkit::HStdKeyboard* keyboard() const { return m_kb; }

public slots:
    // What the keyboard's keys do to the field.
    void VKeyPress(const QString& K);
    // Hands the text out (unless blank), empties the field, stays open.
    void confirmAndMore();
    // The same, then closes.
    void confirmAndClose();

signals:
    void entryConfirmed(const QString& text);

private:
    void confirm();

    QLineEdit* m_txt;
    fingerkit::HStdKeyboard* m_kb;
};

} // namespace backtools

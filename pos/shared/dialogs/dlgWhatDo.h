#pragma once

#include <QDialog>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace pos {

// A dialog typed on its own on-screen keyboard (the notes dialogs): the
// keyboard's least height for keys a finger can hit, and the dialog's size,
// as large as the keyboard wants within the screen that shows it.
inline constexpr int kTecladoAlto = 300;
QSize tamanoTeclado(const QWidget* dialog);

// The chooser window ("¿Qué desea hacer?"): options as clickable entries,
// each followed by its information line. A click on an option gives its
// identifier; a click on an information line, Cancelar or the close box
// gives 0.
class dlgWhatDo : public QDialog
{
    Q_OBJECT
public:
    explicit dlgWhatDo(QWidget* parent = nullptr);

    qint64 SelectedID = 0;

    QListWidget* Ops() const { return m_options; }
    QLabel* lblNotas() const { return m_notes; }
    QCheckBox* Check1() const { return m_check; }

    void addOption(qint64 id, const QString& caption, const QString& info);

private:
    void clicked(QListWidgetItem* item);

    QListWidget* m_options;
    QLabel* m_notes;
    QCheckBox* m_check;
};

// What the script uses to ask the person to choose: options added with
// SetOption, an optional note, then Ask, which answers the identifier of
// the option clicked (0 when cancelled). A chooser asks once.
class cWhatDo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(bool CheckHide MEMBER CheckHide)
public:
    explicit cWhatDo(QWidget* window = nullptr, QObject* parent = nullptr);
    ~cWhatDo() override;

    QString Name;
    bool CheckHide = false;

    Q_INVOKABLE void SetOption(qint64 ID, const QString& sCaption, const QString& sInfo);
    Q_INVOKABLE qint64 Ask();
    Q_INVOKABLE void Notes(const QString& sNotas);

    dlgWhatDo* window() const { return m_window.get(); }

private:
    std::unique_ptr<dlgWhatDo> m_window;
};

// The notes dialog ("Notas"): a text box typed on its own on-screen
// keyboard. With Forze a text is required.
class dlgNotas : public QDialog
{
    Q_OBJECT
public:
    explicit dlgNotas(QWidget* parent = nullptr);

    bool OKButton = false;
    bool Forze = false;

    QPlainTextEdit* txtNotas() const { return m_text; }
    QString text() const;

    void Aceptar();
    void Cancelar();

private:
    QPlainTextEdit* m_text;
};

} // namespace pos

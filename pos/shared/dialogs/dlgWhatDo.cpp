/*
 * Builds two touch dialogs: a chooser that lists options to click, and a notes box typed on an
 * on-screen keyboard. cWhatDo fills its chooser through SetOption and Notes, then Ask runs it and
 * hands back SelectedID, the field that carries the answer out of the window. dlgNotas reports
 * through OKButton and text(), and reads Forze at the moment Aceptar is pressed.
 */
#include "pos/shared/dialogs/dlgWhatDo.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "controls/fingerkit/KeySender.h"
#include "pos/shared/forms/FormKit.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pos {

namespace {

// Each row keeps its identifier under this role, the first one Qt leaves to applications, so it
// cannot collide with the roles for text, font or colour.
constexpr int IdRole = Qt::UserRole;


} // namespace

QSize tamanoTeclado(const QWidget* dialog)
{
    const QScreen* screen = dialog && dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QSize wanted(1000, 700);
    // Width and height are limited separately: an available area of 1280 x 680 gives 1000 x 680.
    // With no screen at all the wanted size stands.
    return screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted;
}

dlgWhatDo::dlgWhatDo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWhatDo"));
    setWindowTitle(QStringLiteral("¿Qué desea hacer?"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    auto* label = new QLabel(QStringLiteral("Elija alguna de las siguientes opciones:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_options = new QListWidget(this);
    m_options->setObjectName(QStringLiteral("Ops"));
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("lblNotas"));
    m_notes->setWordWrap(true);
    m_check = new QCheckBox(QStringLiteral("No volver a mostrar esta ventana"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    auto* cancel = namedButton(this, "Command1", QStringLiteral("&Cancelar"));
    layout->addWidget(picture);
    layout->addWidget(label);
    layout->addWidget(m_options);
    layout->addWidget(m_notes);
    layout->addWidget(m_check);
    layout->addWidget(cancel);
    connect(m_options, &QListWidget::itemClicked, this, &dlgWhatDo::clicked);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Set before reject() so that nobody reads a stale identifier once the dialog has closed.
        // The close box does not pass through here and relies on the zero set by Ask.
        SelectedID = 0;
        reject();
    });
}

void dlgWhatDo::addOption(qint64 id, const QString& caption, const QString& info)
{
    // Giving the list as parent appends the row and makes the list its owner. An option takes two
    // rows, so option n, counted from 0, sits at row 2n and its information at 2n + 1.
    auto* option = new QListWidgetItem(caption, m_options);
    option->setData(IdRole, id);
    QFont font = option->font();
    font.setBold(true);
    font.setUnderline(true);
    option->setFont(font);
    auto* line = new QListWidgetItem(info, m_options);
    // Zero is also the answer for a cancel, so an option added with identifier 0 could not be told
    // from one.
    line->setData(IdRole, qint64(0));
    line->setForeground(palette().color(QPalette::PlaceholderText));
}

void dlgWhatDo::clicked(QListWidgetItem* item)
{
    // A click on an information line closes the window as well: the dialog result is then Accepted
    // while SelectedID is 0, so the choice must be read from SelectedID and not from the result.
    SelectedID = item ? item->data(IdRole).toLongLong() : 0;
    accept();
}

cWhatDo::cWhatDo(QWidget* window, QObject* parent) : QObject(parent), m_window(std::make_unique<dlgWhatDo>(window))
{
    m_window->lblNotas()->clear();
}

cWhatDo::~cWhatDo() = default;

void cWhatDo::SetOption(qint64 ID, const QString& sCaption, const QString& sInfo)
{
    m_window->addOption(ID, sCaption, sInfo);
}

void cWhatDo::Notes(const QString& sNotas)
{
    m_window->lblNotas()->setText(sNotas);
}

qint64 cWhatDo::Ask()
{
    // The box is visible when CheckHide is true and hidden when it is false. Ticking it does not
    // alter the answer.
    m_window->Check1()->setVisible(CheckHide);
    // Must come before the dialog runs: closing the window by its close box writes nothing, and
    // this zero is then what Ask returns.
    m_window->SelectedID = 0;
    ui::runDialog(*m_window);
    return m_window->SelectedID;
}

dlgNotas::dlgNotas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgNotas"));
    setWindowTitle(QStringLiteral("Notas"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Notas:"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtNotas"));
    auto* keyboard = new fingerkit::HStdKeyboard(this);
    keyboard->setObjectName(QStringLiteral("HStdKeyboard1"));
    keyboard->setMinimumHeight(kTecladoAlto);
    auto* accept = namedButton(this, "KewlButtons1", QStringLiteral("Aceptar"));
    auto* cancel = namedButton(this, "KewlButtons2", QStringLiteral("Cancelar"));
    layout->addWidget(title);
    layout->addWidget(m_text, 1);
    // The stretch factors 1 and 3 share the height between text and keyboard, so a taller dialog
    // mostly enlarges the keys.
    layout->addWidget(keyboard, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(keyboard, &fingerkit::HStdKeyboard::VKeyPress, this, [this](const QString& key) {
        // The focus goes back to the text before the key is sent, since touching a key may have
        // moved it away.
        m_text->setFocus(Qt::OtherFocusReason);
        fingerkit::sendKeys(m_text, key);
        // Events still queued are handled before this handler returns, which means another key
        // press can be handled inside this call.
        QCoreApplication::processEvents();
    });
    connect(accept, &QPushButton::clicked, this, &dlgNotas::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgNotas::Cancelar);
    resize(tamanoTeclado(this));
}

QString dlgNotas::text() const
{
    return m_text->toPlainText();
}

void dlgNotas::Aceptar()
{
    // Trimming serves the check only: three blanks count as empty, while text() still returns the
    // blanks typed around a real note. Without Forze an empty note passes too.
    if (Forze && m_text->toPlainText().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe escribir en el recuadro notas"), ui::Icon::None);
        // Leaves before OKButton is touched, so the dialog stays open for another try.
        return;
    }
    OKButton = true;
    accept();
}

void dlgNotas::Cancelar()
{
    OKButton = false;
    reject();
}

} // namespace pos

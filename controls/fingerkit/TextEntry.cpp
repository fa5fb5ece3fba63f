/*
 * Lets a tap on a text box open a dialog with a larger field and a keyboard. An application-wide
 * event filter picks out the taps, takesTextEntry decides whether the box qualifies, and enterText
 * runs dlgTexto on a copy of the box's text. Only an accepted, changed text is typed back. The
 * box, its window and the dialog may all go while the dialog is open, so enterText holds the box
 * and the dialog through guarded pointers and tests them afterwards.
 */
#include "controls/fingerkit/TextEntry.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/ui/DialogRunner.h"
#include "framework/widgets/TouchButton.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

namespace fingerkit {

namespace {

QLabel* labelAt(QLayout* layout, const QWidget* box);

// The second trim takes the blank that may stand before a colon: "&Nombre :" becomes "Nombre :",
// then "Nombre ", then "Nombre".
QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label placed just before the box in the layout that holds it (a
// label that names another box does not count).
QLabel* labelBefore(QLayout* layout, const QWidget* box)
{
    QLabel* label = labelAt(layout, box);
    return label && (!label->buddy() || label->buddy() == box) ? label : nullptr;
}

QLabel* labelAt(QLayout* layout, const QWidget* box)
{
    // An item that holds a widget or a spacer has no layout, so the search through nested layouts
    // below passes null here.
    if (!layout)
        return nullptr;
    // indexOf looks only at the layout's own items and gives -1 for a box in a nested layout,
    // which the loop at the end then searches.
    const int index = layout->indexOf(box);
    if (index >= 0) {
        if (auto* form = qobject_cast<QFormLayout*>(layout))
            return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(box)));
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            // A box in the first column has no cell to its left, and the cell there may be empty;
            // both mean no label.
            QLayoutItem* before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            return before ? qobject_cast<QLabel*>(before->widget()) : nullptr;
        }
        if (qobject_cast<QBoxLayout*>(layout) && index > 0)
            return qobject_cast<QLabel*>(layout->itemAt(index - 1)->widget());
        return nullptr;
    }
    for (int i = 0; i < layout->count(); ++i) {
        if (QLabel* label = labelAt(layout->itemAt(i)->layout(), box))
            return label;
    }
    return nullptr;
}

// Opens the entry when a tap on a box ends.
class TapToType : public QObject
{
public:
    TapToType(std::function<bool()> on, QObject* owner) : QObject(owner), m_on(std::move(on)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the events of every object in the application, windows and other
        // non-widgets included, so the kind of object is tested before the cast.
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* line = qobject_cast<QLineEdit*>(widget);
        // A notes box is tapped on its viewport.
        auto* lines = line ? nullptr : qobject_cast<QPlainTextEdit*>(widget->parentWidget());
        // Other children of the notes box are not its text, so only the viewport counts.
        if (lines && lines->viewport() != widget)
            lines = nullptr;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A finger that slid off the box before lifting made no tap.
        if ((!line && !lines) || mouse->button() != Qt::LeftButton ||
            !widget->rect().contains(mouse->position().toPoint()))
            return false;
        // The switch is asked last, and so only for a box that qualifies; an empty function counts
        // as off.
        if (!takesTextEntry(line ? static_cast<QWidget*>(line) : lines) || !m_on || !m_on())
            return false;
        if (line)
            enterText(line);
        else
            enterText(lines);
        // The answer is false on all paths, so the filter does not hold the release back from the
        // box.
        return false;
    }

private:
    std::function<bool()> m_on;
};

} // namespace

void installTextEntry(std::function<bool()> on, QObject* owner)
{
    // Without an owner the filter belongs to the application and lasts as long as it does. Nothing
    // is installed before the application object exists, so call this after creating it.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new TapToType(std::move(on), owner ? owner : app));
}

bool takesTextEntry(const QWidget* box)
{
    const auto* line = qobject_cast<const QLineEdit*>(box);
    const auto* lines = qobject_cast<const QPlainTextEdit*>(box);
    if ((!line && !lines) || !box->isEnabled() || !box->isVisible())
        return false;
    if (line ? line->isReadOnly() : lines->isReadOnly())
        return false;
    // The text field of a spin box is a child of the spin box, so the parents are searched up to
    // the window.
    for (const QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(w))
            return false;
    }
    // Only a modal window shuts the docked keyboard out.
    const QWidget* window = box->window();
    // dlgTexto holds a keyboard itself, so a tap on its own field opens no second entry.
    return window->isModal() && !window->property("ownKeypad").toBool() && !window->findChild<HStdKeyboard*>();
}

QString captionOf(const QWidget* box)
{
    if (!box)
        return {};
    // A buddy label wins wherever it stands in the window, even when its text is empty; the dialog
    // then uses its own title.
    const QList<QLabel*> labels = box->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() == box)
            return plainCaption(label->text());
    }
    // Climbs from the box through the widgets that hold it and tries the label before each one.
    // Blank labels are passed over. The climb ends at a holder with more than one text box, since
    // a label further out could belong to any of them.
    for (const QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        if (const QLabel* label = labelBefore(parent->layout(), w)) {
            if (!plainCaption(label->text()).isEmpty())
                return plainCaption(label->text());
        }
        // A box on a row of its own (beside its clear button, say) takes
        // the caption of that row.
        if (parent->findChildren<QLineEdit*>().size() + parent->findChildren<QPlainTextEdit*>().size() > 1)
            break;
    }
    return plainCaption(box->window()->windowTitle());
}

bool enterText(QLineEdit* box)
{
    if (!box)
        return false;
    QPointer<QLineEdit> guard(box);
    // The entry belongs to the box's window, which may close (and go) while
    // the entry is open.
    QPointer<dlgTexto> entry = new dlgTexto(*box, captionOf(box), box->window());
    const int answer = ui::runDialog(*entry);
    // The dialog is a child of the box's window and is deleted with it, in which case there is no
    // text left to read.
    if (!entry)
        return false;
    const QString text = entry->field()->text();
    delete entry;
    // guard comes first because the last test reads the box. An unchanged text is not typed again,
    // so the box sends no edit signals for it.
    if (!guard || answer != QDialog::Accepted || text == box->text())
        return false;
    // Typed into the box as a keyboard would: the box's checks and its
    // edit signals run as for any typing.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    box->insert(text);
    return true;
}

bool enterText(QPlainTextEdit* box)
{
    if (!box)
        return false;
    QPointer<QPlainTextEdit> guard(box);
    QPointer<dlgTexto> entry = new dlgTexto(*box, captionOf(box), box->window());
    const int answer = ui::runDialog(*entry);
    if (!entry)
        return false;
    // The text is copied out before the dialog that owns the field is deleted.
    const QString text = entry->lines()->toPlainText();
    delete entry;
    if (!guard || answer != QDialog::Accepted || text == box->toPlainText())
        return false;
    // Typed in as a keyboard would, so the box reports the change.
    box->setFocus(Qt::OtherFocusReason);
    // insert replaces the selection; without selecting all, the new text would be added to the
    // old.
    box->selectAll();
    box->insertPlainText(text);
    return true;
}

dlgTexto::dlgTexto(const QLineEdit& box, const QString& caption, QWidget* parent)
    : dlgTexto(caption, new QLineEdit, parent)
{
    // A password box keeps its text hidden in the entry too.
    m_field->setEchoMode(box.echoMode());
    m_field->setMaxLength(box.maxLength());
    if (!box.inputMask().isEmpty())
        m_field->setInputMask(box.inputMask());
    // The validator is shared: QLineEdit takes no ownership, so it stays with whoever owns it for
    // the box. Like the mask and the length, it is in place before the text is set.
    m_field->setValidator(box.validator());
    m_field->setText(box.text());
    m_field->selectAll();
    m_field->setMinimumHeight(widgets::kTouchSize);
    // QLineEdit sends returnPressed only when the text satisfies the mask and the validator.
    connect(m_field, &QLineEdit::returnPressed, this, &QDialog::accept);
}

dlgTexto::dlgTexto(const QPlainTextEdit& box, const QString& caption, QWidget* parent)
    : dlgTexto(caption, new QPlainTextEdit, parent)
{
    m_lines->setPlainText(box.toPlainText());
    m_lines->selectAll();
    // Three lines a finger can read.
    m_lines->setMinimumHeight(2 * widgets::kTouchSize);
    m_lines->setMaximumHeight(3 * widgets::kTouchSize);
}

// Builds what both kinds of entry share; the public constructors run it first and then copy the
// box into the field. One of the two casts gives null, and keyPressed tells the kinds apart by
// that.
dlgTexto::dlgTexto(const QString& caption, QWidget* field, QWidget* parent)
    : QDialog(parent), m_caption(new QLabel(caption, this)), m_field(qobject_cast<QLineEdit*>(field)),
      m_lines(qobject_cast<QPlainTextEdit*>(field)), m_keyboard(new HStdKeyboard(this))
{
    setObjectName(QStringLiteral("dlgTexto"));
    // Watching the parent lets eventFilter cancel the entry when that window hides.
    if (parent)
        parent->installEventFilter(this);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Escribir texto") : caption);
    m_caption->setObjectName(QStringLiteral("lblTexto"));
    m_caption->setWordWrap(true);
    field->setParent(this);
    field->setObjectName(QStringLiteral("txtTexto"));
    QFont big = field->font();
    big.setPointSize(18);
    field->setFont(big);
    m_keyboard->setObjectName(QStringLiteral("kb"));
    m_keyboard->setOrientation(HStdKeyboard::Horizontal);
    m_keyboard->setTarget(field);
    connect(m_keyboard, &HStdKeyboard::VKeyPress, this, &dlgTexto::keyPressed);

    auto* accept = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (widgets::TouchButton* button : {accept, cancel}) {
        button->setMinimumSize(4 * widgets::kTouchSize, widgets::kTouchSize);
        // Otherwise QDialog could make one of these the default button, which Enter would press.
        button->setAutoDefault(false);
    }
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_caption);
    layout->addWidget(field);
    layout->addWidget(m_keyboard, 1);
    layout->addLayout(buttons);
    // As wide as the screen, as the docked keyboard is, so that every key
    // reads whole at a finger's size; never larger than the screen.
    QSize size = layout->sizeHint().expandedTo(QSize(900, 0));
    // Leaves the keyboard its minimum height and three touch rows besides: with a minimum of 300
    // and a touch size of 50, at least 490.
    size.setHeight(std::max(size.height(), m_keyboard->minimumSizeHint().height() + 3 * widgets::kTouchSize + 40));
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // Room for the window's frame as well.
        const QSize room = screen->availableGeometry().size() - QSize(16, 40);
        // The width ends up as exactly the room's, while the height is only capped: an available
        // area of 1024 by 768 gives a width of 1008 and at most 728 of height.
        size.setWidth(std::max(size.width(), room.width()));
        size = size.boundedTo(room);
    }
    resize(size);
}

bool dlgTexto::eventFilter(QObject* watched, QEvent* event)
{
    // reject makes runDialog return something other than Accepted, so enterText drops the text. An
    // entry not on show is left alone.
    if (watched == parent() && event->type() == QEvent::Hide && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}

void dlgTexto::keyPressed(const QString& key)
{
    // Key names are compared in lower case, so their case does not matter. Keys other than these
    // two need nothing here.
    const QString k = key.toLower();
    // In a field of several lines Enter starts a new line.
    if (k == QLatin1String("{enter}") && !m_lines)
        accept();
    else if (k == QLatin1String("{esc}"))
        reject();
}

} // namespace fingerkit

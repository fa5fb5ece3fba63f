/*
 * Builds the modal dialogs that collect the properties of one table, one zone or a numbered run of
 * tables, with the number and ID helpers they share. A caller fills the public widgets, lists the
 * waiters, runs the dialog and reads the widgets back after it was accepted. The accept button
 * leads to a check that either shows a message and leaves the dialog open, or tidies the boxes and
 * calls accept(). Waiters are known only by their row in the combo, so the caller must keep its
 * own list in the order it passed in.
 */
#include "floor/flpdesigner/DesignerDialogs.h"

#include "framework/widgets/TouchButton.h"
#include "framework/widgets/BgrColor.h"

#include "floor/floorlogic/FloorGeometry.h"
#include "framework/ui/DialogRunner.h"
#include "framework/schema/Schema.h"
#include "framework/ui/MessageService.h"

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace floorplan {

namespace {

// Whether an ID (as the plan keeps it, trimmed) fits its column; when it
// does not, the user is told the limit and the dialog stays, so nothing
// longer reaches the plan's save.
bool idFits(QWidget* dialog, const QString& id, const char* column, const char* what)
{
    if (schema::textFits(QString::fromLatin1(column), QStringLiteral("ID"), id))
        return true;
    // The limit in the message is looked up with the same two names as the test above, so the
    // number shown and the rule applied stay in step.
    ui::msgBox(dialog,
               QStringLiteral("El ID de %1 no puede tener más de %2 caracteres.")
                   .arg(QString::fromUtf8(what))
                   .arg(schema::textSize(QString::fromLatin1(column), QStringLiteral("ID"))),
               ui::Icon::Information);
    return false;
}

// The parent owns the new box, so the dialogs keep plain pointers and delete nothing. The object
// name is what findChild() and style sheets can reach it by.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a line
    // edit would then press one of them. With this off, Enter does not close a half-filled dialog.
    b->setAutoDefault(false);
    return b;
}

QPlainTextEdit* notesBox(QWidget* parent)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QStringLiteral("Text3"));
    return e;
}

QComboBox* waiterBox(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("Combo1"));
    return c;
}

// Rows follow the order of the list exactly. The designer turns the chosen row back into a waiter
// by position, so sorting or skipping entries here would assign the wrong waiter.
void fill(QComboBox& combo, const QList<cInfoMesero>& meseros)
{
    combo.clear();
    for (const cInfoMesero& m : meseros)
        combo.addItem(m.Nombre);
    // Adding the first item to an empty combo selects it. Going back to -1 makes "no waiter" the
    // starting state, so callers that want one chosen must set the index after filling.
    combo.setCurrentIndex(-1);
}

// The row has no parent yet; the dialog's layout takes ownership when addLayout() receives it. The
// stretch in front pushes both buttons to the right.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

std::optional<qint16> parseInt16(const QString& text)
{
    bool ok = false;
    // The C locale makes the decimal separator a point whatever the user's regional settings are.
    // Surrounding blanks are dropped first, so " 12 " reads as 12.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The finite test has to come before the range test: a NaN compares false with both bounds and
    // would otherwise reach the cast.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // With halves going to even, 2.5 gives 2 and 3.5 gives 4. The range is tested on the rounded
    // value, so 32767.4 is accepted as 32767 while 32767.5 becomes 32768 and is refused.
    const double r = std::nearbyint(v);  // the default rounding: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

// Each mark is exchanged for one underscore, so "A+1@2" becomes "A_1_2". The length does not
// change, which means a length check gives the same answer before and after.
QString withoutAccountMarks(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char('_'));
    text.replace(QLatin1Char('@'), QLatin1Char('_'));
    return text;
}

QString formatNumber(int n, const QString& pattern)
{
    const QString p = pattern.trimmed();
    const auto isDigitMark = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    qsizetype first = -1;
    qsizetype last = -1;
    // Finds the span from the first to the last digit mark. What lies before and after that span
    // is copied to the result as it stands.
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (isDigitMark(p.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a digit mark there is nowhere to put the number, so the pattern itself is returned
    // and every n gives the same text. In a run of tables the second one then fails as a duplicate
    // ID.
    if (p.isEmpty() || first < 0)
        return p.isEmpty() ? QString::number(n) : p;
    // Only the zeros set the minimum width. With "A-000" the span is "000", the width is 3, and 12
    // comes out as "A-012".
    const int width = int(p.mid(first, last - first + 1).count(QLatin1Char('0')));
    // Widening to 64 bits before abs() keeps the smallest int from overflowing. rightJustified()
    // pads but does not cut here, so 123 under "00" stays "123".
    QString digits = QString::number(std::abs(qint64(n))).rightJustified(width, QLatin1Char('0'));
    if (n < 0)
        digits.prepend(QLatin1Char('-'));
    return p.left(first) + digits + p.mid(last + 1);
}

// --- swatches ---------------------------------------------------------------

ColorSwatches::ColorSwatches(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i <= 4; ++i) {
        auto* s = new QToolButton(this);
        s->setObjectName(QStringLiteral("picColor%1").arg(i));
        s->setCheckable(true);
        s->setAutoRaise(true);
        // A finger's size: the swatches are chosen on a touch screen.
        s->setFixedSize(widgets::kTouchSize, widgets::kTouchSize);
        // The fill comes from DistintivoRGB(i), the same source the designer uses for a table's
        // button, so a swatch looks like the table it will produce.
        s->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #a0a0a0; }"
                                        "QToolButton:checked { border: 3px solid black; }")
                             .arg(widgets::colorFromBgr(floorlogic::DistintivoRGB(i)).name()));
        // A checkable button toggles itself before clicked is emitted. Going through select()
        // checks it again, so clicking the chosen swatch leaves it chosen instead of clearing the
        // choice.
        connect(s, &QToolButton::clicked, this, [this, i] { select(i); });
        row->addWidget(s);
        m_swatches.append(s);
    }
}

void ColorSwatches::NoSelColor()
{
    for (QToolButton* s : m_swatches)
        s->setChecked(false);
}

void ColorSwatches::select(int i)
{
    NoSelColor();
    // value() returns a null pointer for an index outside the list, which is how a bad index ends
    // with all swatches cleared.
    if (QToolButton* s = m_swatches.value(i))
        s->setChecked(true);
}

qint16 ColorSwatches::ColorDistintivo() const
{
    for (int i = 0; i < m_swatches.size(); ++i)
        if (m_swatches.at(i)->isChecked())
            return qint16(i);
    // The result 0 is also the index of the first swatch, so a caller cannot tell "none chosen"
    // from "first chosen".
    return 0;
}

// --- table properties -------------------------------------------------------

dlgPropMesa::dlgPropMesa(QWidget* parent)
    : QDialog(parent), Text1(lineEdit(this, "Text1")), Text2(lineEdit(this, "Text2", QStringLiteral("1"))),
      Text3(notesBox(this)), Combo1(waiterBox(this)), picColor(new ColorSwatches(this)),
      cmdAceptar(button(this, "cmdAceptar", QStringLiteral("&Aceptar"))),
      cmdCancelar(button(this, "cmdCancelar", QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("dlgPropMesa"));
    setWindowTitle(QStringLiteral("Propiedades de mesa"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID o número de mesa:"), Text1);
    form->addRow(QStringLiteral("Capacidad (personas):"), Text2);
    form->addRow(QStringLiteral("Distintivo:"), picColor);
    form->addRow(QStringLiteral("Mesero:"), Combo1);
    form->addRow(QStringLiteral("Notas:"), Text3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow(cmdAceptar, cmdCancelar));
    connect(cmdAceptar, &QPushButton::clicked, this, &dlgPropMesa::tryAccept);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgPropMesa::FillMeseros(const QList<cInfoMesero>& meseros)
{
    fill(*Combo1, meseros);
}

void dlgPropMesa::tryAccept()
{
    // Only a missing ID is refused here. The capacity is not checked; the designer parses it
    // afterwards and takes unreadable text as 0.
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe indicar el ID de mesa"));
        return;
    }
    const QString id = withoutAccountMarks(Text1->text());
    if (!idFits(this, id.trimmed(), "tlvnMesa", "mesa"))
        return;
    // The box is rewritten only after the length check passed, so a refused ID stays as the user
    // typed it. The caller reads the ID from this box, so the cleaned text must be in place before
    // accept().
    Text1->setText(id);
    accept();
}

// --- zone properties --------------------------------------------------------

dlgPropZona::dlgPropZona(QWidget* parent)
    : QDialog(parent), Text1(lineEdit(this, "Text1")), Text2(lineEdit(this, "Text2")), Text3(notesBox(this)),
      Combo1(waiterBox(this)), Check1(new QCheckBox(QStringLiteral("Se permite fumar"), this)),
      cmdColor(button(this, "cmdColor", QStringLiteral("Color"))),
      cmdExaminar(button(this, "KewlButtons2", QStringLiteral("&Examinar"))),
      cmdAceptar(button(this, "cmdAceptar", QStringLiteral("&Aceptar"))),
      cmdCancelar(button(this, "cmdCancelar", QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("dlgPropZona"));
    setWindowTitle(QStringLiteral("Propiedades de zona"));
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* picture = new QHBoxLayout;
    picture->addWidget(Text2);
    picture->addWidget(cmdExaminar);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID:"), Text1);
    form->addRow(QStringLiteral("Mesero:"), Combo1);
    form->addRow(QString(), Check1);
    form->addRow(QString(), cmdColor);
    form->addRow(QStringLiteral("Imagen de fondo:"), picture);
    form->addRow(QStringLiteral("Notas:"), Text3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow(cmdAceptar, cmdCancelar));
    // Paints the button with the default white, so it shows a colour even when the caller does not
    // set one.
    setColor(m_color);
    connect(cmdAceptar, &QPushButton::clicked, this, &dlgPropZona::tryAccept);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExaminar, &QPushButton::clicked, this, &dlgPropZona::browse);
    connect(cmdColor, &QPushButton::clicked, this, &dlgPropZona::chooseColor);
}

// The colour chooser starts on the zone's colour; cancelling it keeps that
// colour.
void dlgPropZona::chooseColor()
{
    QColorDialog chooser(widgets::colorFromBgr(m_color), this);
    chooser.setObjectName(QStringLiteral("dlgColor"));
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (ui::runDialog(chooser) != QDialog::Accepted)
        return;
    // Falls back to the chooser's current colour when it reports no valid selected one, so an
    // invalid colour is not stored.
    const QColor chosen = chooser.selectedColor().isValid() ? chooser.selectedColor() : chooser.currentColor();
    setColor(widgets::bgrFromColor(chosen));
}

void dlgPropZona::FillMeseros(const QList<cInfoMesero>& meseros)
{
    fill(*Combo1, meseros);
}

void dlgPropZona::setColor(quint32 bgr)
{
    // Only the three colour bytes are kept. The value 0xFF0000FF becomes 0x0000FF, which is red
    // because red sits in the lowest byte.
    m_color = bgr & 0xFFFFFF;
    cmdColor->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; }").arg(widgets::colorFromBgr(m_color).name()));
}

void dlgPropZona::tryAccept()
{
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe indicar un ID para la zona"));
        return;
    }
    if (!idFits(this, Text1->text().trimmed(), "tlvnZona", "zona"))
        return;
    accept();
}

void dlgPropZona::browse()
{
    // A cancelled choice keeps the box as it was.
    const QString file = ui::messages().openFile(
        this, windowTitle(), Text2->text(),
        QStringLiteral("Archivos de imágenes (*.bmp *.jpg *.wmf *.emf);;Todos los archivos (*)"));
    if (!file.isEmpty())
        Text2->setText(file);
}

// --- run of tables ----------------------------------------------------------

dlgGenMesas::dlgGenMesas(QWidget* parent)
    : QDialog(parent), txtPrefijo(lineEdit(this, "txtPrefijo", QStringLiteral("Mesa"))),
      txtFormato(lineEdit(this, "txtFormato", QStringLiteral("00"))), txtPosfijo(lineEdit(this, "txtPosfijo")),
      txtInicio(lineEdit(this, "txtInicio", QStringLiteral("1"))), txtFin(lineEdit(this, "txtFin", QStringLiteral("1"))),
      Text2(lineEdit(this, "Text2", QStringLiteral("1"))), Text3(notesBox(this)), Combo1(waiterBox(this)),
      picColor(new ColorSwatches(this)), cmdAceptar(button(this, "cmdAceptar", QStringLiteral("&Aceptar"))),
      cmdCancelar(button(this, "cmdCancelar", QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("dlgGenMesas"));
    setWindowTitle(QStringLiteral("Generar mesas"));
    auto* ids = new QGroupBox(QStringLiteral("ID o número de mesa:"), this);
    auto* idForm = new QFormLayout(ids);
    idForm->addRow(QStringLiteral("Prefijo:"), txtPrefijo);
    idForm->addRow(QStringLiteral("Formato:"), txtFormato);
    idForm->addRow(QStringLiteral("Posfijo:"), txtPosfijo);
    idForm->addRow(QStringLiteral("Inicio:"), txtInicio);
    idForm->addRow(QStringLiteral("Fin:"), txtFin);
    auto* props = new QGroupBox(QStringLiteral("Caracteristicas de mesa:"), this);
    auto* propForm = new QFormLayout(props);
    propForm->addRow(QStringLiteral("Capacidad (personas):"), Text2);
    propForm->addRow(QStringLiteral("Distintivo:"), picColor);
    propForm->addRow(QStringLiteral("Mesero:"), Combo1);
    propForm->addRow(QStringLiteral("Notas:"), Text3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ids);
    layout->addWidget(props);
    layout->addLayout(buttonRow(cmdAceptar, cmdCancelar));
    // The dialog closes only when checks() agrees; it also leaves Inicio, Fin and the cleaned
    // prefix and suffix ready for the caller.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (checks())
            accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgGenMesas::FillMeseros(const QList<cInfoMesero>& meseros)
{
    fill(*Combo1, meseros);
}

// Reads the boxes on each call, so the result follows their present text. The starting values with
// n = 7 give "Mesa" + "07" + "" = "Mesa07".
QString dlgGenMesas::tableId(int n) const
{
    return txtPrefijo->text().trimmed() + formatNumber(n, txtFormato->text()) + txtPosfijo->text().trimmed();
}

bool dlgGenMesas::checks()
{
    Inicio = 0;
    Fin = 0;
    // Shows the message and returns false, so each check can report and leave in a single return
    // statement.
    const auto refuse = [this](const char* text) {
        ui::msgBox(this, QString::fromUtf8(text), ui::Icon::Information);
        return false;
    };
    if (txtInicio->text().trimmed().isEmpty())
        return refuse("Debe indicar un valor de inicio mayor o igual a cero.");
    if (txtFin->text().trimmed().isEmpty())
        return refuse("Debe indicar un valor final mayor o igual a que el valor inicial.");
    const std::optional<qint16> first = parseInt16(txtInicio->text());
    const std::optional<qint16> last = parseInt16(txtFin->text());
    // A number that cannot be read is refused rather than taken as 0, and the
    // run counts from zero up, as the message asks.
    if (!first || *first < 0)
        return refuse("Debe indicar un valor de inicio mayor o igual a cero.");
    if (!last)
        return refuse("Debe indicar un valor final mayor o igual a que el valor inicial.");
    Inicio = *first;
    Fin = *last;
    // This also catches a negative end: the start is already known to be at least 0, so an end of
    // -3 is smaller than any start.
    if (Inicio > Fin)
        return refuse("El valor de inicio debe ser menor o igual que el valor final.");
    // The question appears only when the format is empty. Going on without one is allowed and
    // gives unpadded numbers, such as "Mesa7" next to "Mesa10".
    if (txtFormato->text().trimmed().isEmpty()
        && ui::msgBox(this,
                      QStringLiteral("Aún no ha indicado un formato para la secuencia a generar.¿Desea continuar?"),
                      ui::Icon::Question, ui::Buttons::YesNo)
               != ui::Answer::Yes)
        return false;
    // The cleaned texts stay in local copies until the whole check has passed, so refusing leaves
    // the boxes untouched. For that reason the IDs below are put together here and not with
    // tableId(), which would read the boxes.
    const QString prefix = withoutAccountMarks(txtPrefijo->text());
    const QString suffix = withoutAccountMarks(txtPosfijo->text());
    // The longest ID of the run is the one its last number gives (or its
    // first, when the format pads it).
    for (int n : {int(Inicio), int(Fin)})
        if (!idFits(this, prefix.trimmed() + formatNumber(n, txtFormato->text()) + suffix.trimmed(), "tlvnMesa", "mesa"))
            return false;
    txtPrefijo->setText(prefix);
    txtPosfijo->setText(suffix);
    return true;
}

} // namespace floorplan

/*
 * Lists the lines of one account with the discount each carries, lets the cashier change those
 * percentages, and writes the changed ones to the database. LoadData must come first, since it
 * fills the list and keeps the sale that Update later works on. The buttons alter just the text of
 * the discount column; a row counts as changed when that text differs from the hidden column with
 * the loaded percentage. Accepting checks the list and closes the dialog without writing. Update
 * then does the writing inside the caller's transaction, sending order lines and direct sale lines
 * down different paths.
 */
#include "pos/shared/tables/screens/dlgCortesia.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/printing/cPrinter.h"

#include "framework/widgets/ColumnFit.h"
#include "framework/core/Currency.h"
#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pos {

namespace {

const QString DiscountTitle = QStringLiteral("Descuento");
// Order lines are marked with this class in the hidden class column.
const QString OrderLineClass = QStringLiteral("2");
// Indexed by button number, so the order must match the first six captions in the constructor. The
// seventh button, "Otro", has no entry here and asks for a number.
constexpr double ButtonPercentages[] = {100, 50, 30, 20, 10, 0};

// A percentage as the list shows it: at most two decimals, no trailing zeros.
QString percentText(double value)
{
    // Every percentage shown goes through here, which is what lets rows be compared as text.
    // 33.333 gives "33.33%", 12.5 gives "12.5%", and 100 goes from "100.00" to "100"; the loop
    // ends once the point is gone, so the zeros of the whole number stay.
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A tiny negative value such as -0.001 rounds to minus zero and would print as "-0", which
    // would not match the "0%" of an unchanged row.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + QLatin1Char('%');
}

// One line of the list. What it shows is worked out when the list asks for
// it: an account of hundreds of lines opens without formatting each of them
// first. A percentage the user sets is kept as text; until then the row
// shows the percentage it was loaded with.
class CourtesyRow final : public QTreeWidgetItem
{
public:
    struct Line
    {
        qint64 key = 0;
        double quantity = 0;
        QString description;
        Currency amount;
        double percentage = 0;
        QString kind;
    };
    // Takes the line by value and moves it in, so a row owns its data and does not depend on the
    // recordset, which has moved on by the time the list asks for a text.
    CourtesyRow(Line line, const QString& moneyFormat) : m_line(std::move(line)), m_moneyFormat(moneyFormat) {}

    // QTreeWidgetItem::text() goes through this method, so the code that compares or saves rows
    // sees the same values as the list. Columns answered from m_line cannot be altered with
    // setText; the discount column can, because it looks first at what the base class has stored.
    QVariant data(int column, int role) const override
    {
        // The database key travels with column 0 under UserRole, where Update picks it up.
        if (role == Qt::UserRole && column == 0)
            return m_line.key;
        if (role == Qt::TextAlignmentRole) {
            if (column == dlgCortesia::Importe)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            if (column == dlgCortesia::Descuento)
                return QVariant(Qt::AlignCenter);
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QTreeWidgetItem::data(column, role);
        switch (column) {
        case dlgCortesia::Cantidad:
            return vb::Format(m_line.quantity, QString());
        case dlgCortesia::Descripcion:
            return m_line.description;
        case dlgCortesia::Importe:
            return cPrinter::formatMask(m_line.amount.toDouble(), m_moneyFormat);
        case dlgCortesia::Descuento: {
            const QVariant set = QTreeWidgetItem::data(column, role);
            return set.isValid() ? set : QVariant(percentText(m_line.percentage));
        }
        // Reports the loaded percentage even after the cashier sets another, which makes it the
        // fixed side of the comparison in ValidarCambios and Update.
        case dlgCortesia::D1original:
            return percentText(m_line.percentage);
        case dlgCortesia::IClase:
            return m_line.kind;
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

private:
    Line m_line;
    QString m_moneyFormat;
};

// Turns a text made by percentText back into a number, "12.5%" into 12.5. What is saved is
// therefore the percentage as shown: a typed 33.333 is written as 33.33.
double percentValue(const QString& text)
{
    QString number = text;
    number.remove(QLatin1Char('%'));
    return vb::Val(number.trimmed());
}

} // namespace

dlgCortesia::dlgCortesia(cAppLogic& logic, bool allowWholeCourtesy, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_allowWholeCourtesy(allowWholeCourtesy)
{
    setObjectName(QStringLiteral("dlgCortesia"));
    setWindowTitle(QStringLiteral("Cortesía"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("&Seleccione el porcentaje de descuento."), this);
    title->setObjectName(QStringLiteral("lbltitle"));
    layout->addWidget(title);
    auto* note = new QLabel(QStringLiteral("Nota: El importe no incluye impuestos"), this);
    note->setObjectName(QStringLiteral("Labeldd"));
    layout->addWidget(note);

    auto* middle = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvw"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Cantidad"), QStringLiteral("Descripción"), QStringLiteral("Importe"),
                             QStringLiteral("Descuento"), QStringLiteral("D1original"), QStringLiteral("IClase")});
    // Measures divided by 15 turn twips into pixels at 96 dpi, in whole numbers: 2646 / 15 gives
    // 176.
    m_list->setColumnWidth(Cantidad, 2646 / 15);
    m_list->setColumnWidth(Descripcion, 10231 / 15);
    m_list->setColumnWidth(Importe, 3528 / 15);
    m_list->setColumnWidth(Descuento, 3351 / 15);
    widgets::keepColumnsInView(m_list, Descripcion);
    // Hidden from the cashier but still in use: the first holds the percentage to compare with,
    // the second decides which table Update writes a row to.
    m_list->setColumnHidden(D1original, true);
    m_list->setColumnHidden(IClase, true);
    m_list->headerItem()->setTextAlignment(Importe, Qt::AlignRight | Qt::AlignVCenter);
    m_list->headerItem()->setTextAlignment(Descuento, Qt::AlignCenter);
    // Every column in sight: the amount and the discount given are what
    // the cashier checks; the description takes the room left.
    m_list->header()->setStretchLastSection(false);
    for (const Column c : {Cantidad, Importe, Descuento})
        m_list->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(Descripcion, QHeaderView::Stretch);
    title->setBuddy(m_list);
    middle->addWidget(m_list, 1);
    auto* percentages = new QVBoxLayout;
    const QStringList captions = {QStringLiteral("100 %"), QStringLiteral("50 %"), QStringLiteral("30 %"),
                                  QStringLiteral("20 %"),  QStringLiteral("10 %"), QStringLiteral("0 %"),
                                  QStringLiteral("Otro")};
    for (int i = 0; i < captions.size(); ++i) {
        const QByteArray name = "btnPorcentaje_" + QByteArray::number(i);
        auto* button = namedButton(this, name.constData(), captions[i]);
        percentages->addWidget(button);
        // The button number is captured by value, since the loop variable is gone when the click
        // arrives.
        connect(button, &QPushButton::clicked, this, [this, i] { percentagePressed(i); });
    }
    percentages->addStretch();
    middle->addLayout(percentages);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    auto* indicate = namedButton(this, "btnIndicar", QStringLiteral("Indicar porcentaje"));
    auto* whole = namedButton(this, "btnTodoCortesia", QStringLiteral("Todo en cortesía"));
    auto* ok = namedButton(this, "btnOK", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "btnCancel", QStringLiteral("&Cancelar"));
    bottom->addWidget(indicate);
    bottom->addStretch();
    bottom->addWidget(whole);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    whole->setVisible(m_allowWholeCourtesy);
    connect(indicate, &QPushButton::clicked, this, &dlgCortesia::indicatePercentage);
    connect(whole, &QPushButton::clicked, this, &dlgCortesia::wholeAccount);
    connect(ok, &QPushButton::clicked, this, &dlgCortesia::aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgCortesia::cancelar);
    resize(12660 / 15, 6660 / 15);
}

void dlgCortesia::LoadData(qint64 sale)
{
    // Kept before anything can fail, because Update checks and recalculates this sale, not one
    // passed to it.
    m_sale = sale;
    m_list->clear();
    db::Connection* cnn = m_logic.objects().DataAccess;
    if (!cnn)
        return;
    // The rows are made first and listed at once: one change of the list.
    QList<QTreeWidgetItem*> rows;
    const QString format = m_logic.Settings.gMoneyFormat;
    // Hands over the collected rows and leaves the local list empty; the tree widget owns them
    // from then on. Every return after rows have been made has to go through this call, or they
    // would be neither shown nor freed.
    const auto list = [this, &rows] { m_list->addTopLevelItems(std::exchange(rows, {})); };
    // The dish lines of every order of the account, order by order, in one
    // read.
    auto lines = cnn->OpenRecordset(
        QStringLiteral("SELECT DOrden.Sys_PK, DOrden.Cantidad, Producto.Descripcion, "
                       "((DOrden.Precio - DOrden.D1 - DOrden.D2) * DOrden.Cantidad) AS Importe, DOrden.D1, "
                       "DOrden.Precio FROM Orden INNER JOIN DOrden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                       "INNER JOIN Producto ON Producto.Sys_PK = DOrden.IProducto "
                       "WHERE Orden.IVenta = ? AND Producto.IClase = 2 AND DOrden.D2 = 0 "
                       "AND COALESCE(Producto.uf_inhabilitado, 0) <> 1 ORDER BY Orden.Sys_PK, DOrden.Sys_PK"),
        {sale});
    if (!lines)
        return;
    for (; !lines->eof(); lines->MoveNext()) {
        const Currency d1 = lines->field(4).asCurrency();
        const Currency price = lines->field(5).asCurrency();
        // D1 of an order line is a discount per unit, so it is compared with the unit price
        // directly: a D1 of 20 on a price of 80 is 25 %.
        const double p = d1 > Currency() ? (d1 / price) * 100.0 : 0.0;
        rows << new CourtesyRow({lines->field(0).asLong(), lines->field(1).asDouble(), lines->field(2).asString(),
                                 lines->field(3).asCurrency(), p, OrderLineClass},
                                format);
    }
    // The second read takes the lines of the sale itself and leaves out class 2, the class the
    // first read is limited to. A product therefore comes in through one read or the other, and
    // the class column tells afterwards where a row came from.
    lines = cnn->OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK, DVenta.Cantidad, Producto.Descripcion, "
                       "((DVenta.Precio * DVenta.Cantidad) - DVenta.Descuento1 - DVenta.Descuento2) AS Importe, "
                       "DVenta.Descuento1, DVenta.Precio, Producto.IClase, DVenta.Descuento2 FROM Producto "
                       "INNER JOIN DVenta ON Producto.Sys_PK = DVenta.IProducto WHERE Producto.IClase <> 2 "
                       "AND DVenta.FK_Venta_Detalle = ? AND COALESCE(Producto.uf_inhabilitado, 0) <> 1 "
                       "ORDER BY DVenta.Sys_PK"),
        {sale});
    // If this read fails, the order lines already collected are still listed.
    if (!lines)
        return list();
    // A negative answer is an error and counts here as no global discount, so the list can still
    // open. updateSaleLine does not accept it and stops with a message.
    const double global = std::max(0.0, m_logic.TlvnBLogic()->ObtenerPorcDescuentoGlobal(sale));
    for (; !lines->eof(); lines->MoveNext()) {
        const Currency d1 = lines->field(4).asCurrency();
        const double quantity = lines->field(1).asDouble();
        const Currency price = lines->field(5).asCurrency();
        // A line's second discount is the account's global discount or one
        // of its own; only the first takes a courtesy.
        const Currency beyondGlobal = lines->field(7).asCurrency() - globalShare(global, price, d1, quantity);
        // Compares the stored second discount with the share the global discount would give. A
        // difference below 100 raw units either way is tolerated; from there on the line has a
        // second discount of its own and is left out of the list.
        if (beyondGlobal >= Currency::fromRaw(100) || beyondGlobal <= Currency::fromRaw(-100))
            continue;
        // Descuento1 covers the whole line, unlike D1 of an order line, so it is first brought
        // down to one unit: 60 on 3 units is 20 each, and on a price of 80 that is 25 %. The test
        // for a quantity of zero avoids the division.
        const double p = d1 > Currency() && quantity != 0 ? ((d1 / quantity) / price) * 100.0 : 0.0;
        rows << new CourtesyRow({lines->field(0).asLong(), quantity, lines->field(2).asString(),
                                 lines->field(3).asCurrency(), p, QString::number(lines->field(6).asLong())},
                                format);
    }
    list();
}

// The part of the account's global discount that falls on one line, taken on the price left after
// the courtesy and rounded to the money decimals. LoadData uses it to recognise a line's second
// discount and updateSaleLine to write it; both must calculate alike, or a line saved here could
// be missing from the list next time.
Currency dlgCortesia::globalShare(double global, Currency price, Currency courtesy, double quantity)
{
    return m_logic.TlvnBLogic()
        ->globalDiscountShare(global, rulecore::cActions::priceAfterOwnDiscount(price, courtesy, quantity), quantity)
        .round(m_logic.Settings.gMoneyDecimals);
}

// An empty result means the text was refused and the user has been told, so callers just return.
// The range is not checked here: each caller tests for 0 to 100 itself.
std::optional<double> dlgCortesia::typedPercentage(const std::optional<QString>& answer)
{
    // A cancelled or empty answer is 0 %; a text that does not read as a
    // number ("1.234,5", letters) is refused with what is wrong with it.
    const core::TypedNumber typed = core::readTypedNumber(answer.value_or(QString()));
    if (typed.empty)
        return 0.0;
    if (!typed.ok()) {
        ui::msgBox(this, typed.error, ui::Icon::Information);
        return std::nullopt;
    }
    return typed.toDouble();
}

bool dlgCortesia::HayElementoSeleccionado()
{
    if (m_list->currentItem())
        return true;
    ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista."), ui::Icon::Information);
    return false;
}

// Sets the discount of the selected row alone. Nothing is written to the database, so pressing
// several buttons in turn simply leaves the last percentage in the list.
void dlgCortesia::percentagePressed(int index)
{
    if (!HayElementoSeleccionado())
        return;
    double value = 0;
    if (index < 6) {
        value = ButtonPercentages[index];
    } else {
        const std::optional<QString> answer = ui::inputBox(this, QStringLiteral("Escriba el porcentaje de descuento:"),
                                                           DiscountTitle, QStringLiteral("0"));
        const std::optional<double> typed = typedPercentage(answer);
        if (!typed)
            return;
        value = *typed;
        if (value < 0 || value > 100) {
            ui::msgBox(this, QStringLiteral("Valor incorrecto."), ui::Icon::Information);
            return;
        }
    }
    m_list->currentItem()->setText(Descuento, percentText(value));
}

// Puts one percentage on all the rows, replacing any set one by one before. Unlike the buttons at
// the side, it needs no selected row.
void dlgCortesia::indicatePercentage()
{
    const std::optional<QString> answer = ui::inputBox(
        this, QStringLiteral("Porcentaje de descuento para todas las ordenes:"), DiscountTitle, QStringLiteral("0"));
    const std::optional<double> typed = typedPercentage(answer);
    if (!typed)
        return;
    const double value = *typed;
    if (value < 0 || value > 100) {
        ui::msgBox(this, QStringLiteral("Valor incorreto."), ui::Icon::Information);
        return;
    }
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(Descuento, percentText(value));
}

// Goes through the same check as the accept button, so when the rows already stood at 100 % on
// loading, the message about no changes appears and the dialog stays open.
void dlgCortesia::wholeAccount()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(Descuento, percentText(100));
    aceptar();
}

// Works on the texts alone. A row set to another value and then back to its loaded percentage
// counts as unchanged, and an empty list ends at the first message because no row differs, even
// though allWhole is still true.
bool dlgCortesia::ValidarCambios()
{
    bool changed = false;
    bool allWhole = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        changed = changed || row->text(Descuento) != row->text(D1original);
        allWhole = allWhole && row->text(Descuento) == percentText(100);
    }
    if (!changed) {
        ui::msgBox(this, QStringLiteral("Aun no ha realizado cambios en descuentos."), ui::Icon::Information);
        return false;
    }
    if (!m_allowWholeCourtesy && allWhole) {
        ui::msgBox(this,
                   QStringLiteral("No se puede aplicar el 100% de descuento a todas las ordenes. No se puede procesar "
                                  "la venta sin un corte asignado. Para aplicar el 100% de cortesía utilice la caja "
                                  "punto de venta."),
                   ui::Icon::Information);
        return false;
    }
    return true;
}

void dlgCortesia::aceptar()
{
    if (!ValidarCambios())
        return;
    // The flags are set before accept() ends the dialog, so they already hold when the caller gets
    // control back. The percentages remain in the list for Update.
    WithChanges = true;
    OKButton = true;
    accept();
}

void dlgCortesia::cancelar()
{
    OKButton = false;
    WithChanges = false;
    reject();
}

// Changes an order line and the discount total of its order together. D1 is per unit on the line
// and a sum on the order. With a price of 80 and 3 units, going from 25 % to 50 % raises the
// line's D1 from 20 to 40, and the order's D1 loses 60 and gains 120.
bool dlgCortesia::updateOrderLine(qint64 key, double percentage)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    const int decimals = m_logic.Settings.gMoneyDecimals;
    entities::DOrden line;
    if (!line.LoadFromADOConnection(key, QString(), cnn)) {
        UpdateError = QStringLiteral("Imposible cargar elemento Dorden.");
        return false;
    }
    const Currency price = line.money(QStringLiteral("Precio"));
    const Currency oldDiscount = line.money(QStringLiteral("D1"));
    const double quantity = line.real(QStringLiteral("Cantidad"));
    const Currency newDiscount = percentage == 0 ? Currency() : (price * percentage / 100.0).round(decimals);
    // The order is adjusted by the difference instead of being summed again, so the old discount
    // has to be the one read before the line is overwritten. If the second statement fails the
    // first has already been carried out, which is why the caller has to roll its transaction back
    // on false.
    if (!cnn->Execute(QStringLiteral("UPDATE Orden SET D1 = (D1 - ?) + ? WHERE Sys_PK = ?"),
                      {QVariant::fromValue((oldDiscount * quantity).round(decimals)),
                       QVariant::fromValue((newDiscount * quantity).round(decimals)),
                       line.number(QStringLiteral("FK_Orden_Detalle"))})
        || !cnn->Execute(QStringLiteral("UPDATE DOrden SET D1 = ? WHERE Sys_PK = ?"),
                         {QVariant::fromValue(newDiscount), key})) {
        UpdateError = QStringLiteral("Error al actualizar venta (") + cnn->lastErrorText() + QLatin1Char(')');
        return false;
    }
    return true;
}

// Here the courtesy is stored for the whole line: 25 % of a price of 80 on 3 units is 60. The
// entity is changed in memory first and reaches the database in line.Update(), so a failure before
// that point leaves the row as it was.
bool dlgCortesia::updateSaleLine(qint64 key, double percentage)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    rulecore::cActions* rules = m_logic.TlvnBLogic();
    entities::DVenta line;
    if (!line.LoadFromADOConnection(key, QString(), cnn)) {
        UpdateError = QStringLiteral("Imposible cargar elemento Dventa.");
        return false;
    }
    const Currency price = line.money(QStringLiteral("Precio"));
    const double quantity = line.real(QStringLiteral("Cantidad"));
    const Currency courtesy = percentage == 0 ? Currency()
                                              : (price * percentage / 100.0 * quantity)
                                                    .round(m_logic.Settings.gMoneyDecimals);
    // The courtesy is set before the global share is worked out, as that share depends on it: of a
    // line of 240 with 60 given as courtesy, the global percentage is taken on the remaining 180.
    line.setMoney(QStringLiteral("Descuento1"), courtesy);
    // The account's global discount applies to what the courtesy leaves.
    const double global = rules->ObtenerPorcDescuentoGlobal(m_sale);
    if (global < 0) {
        UpdateError = QStringLiteral("Error al actualizar cantidades. ") + rules->LastErrDescrip;
        return false;
    }
    line.setMoney(QStringLiteral("Descuento2"), globalShare(global, price, courtesy, quantity));
    // Runs on the line with both new discounts in place and before it is saved, so what this call
    // sets on the entity is written by the same update.
    if (!rules->AsignarUnidadFactorImpuestosADVenta(&line, line.referenceKey(QStringLiteral("IProducto")), true, true)) {
        UpdateError = QStringLiteral("Error al actualizar cantidades. ") + rules->LastErrDescrip;
        return false;
    }
    if (!line.Update()) {
        UpdateError = QStringLiteral("Error al cambiar importes ") + line.lastErrDescrip;
        return false;
    }
    return true;
}

// Writes the changed rows and then has the rules bring the sale up to date with them. It stops at
// the first failure with the reason in UpdateError, and rows written before that are not undone
// here: the caller must roll back when it returns false.
bool dlgCortesia::Update()
{
    UpdateError.clear();
    // Inside the caller's transaction: a sale charged since the dialog
    // loaded takes no courtesy.
    if (!m_logic.TlvnBLogic()->VentaModificable(m_sale)) {
        UpdateError = m_logic.TlvnBLogic()->LastErrDescrip;
        return false;
    }
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        // Untouched rows are skipped, so a loaded discount that shows rounded to two decimals is
        // not rewritten from its rounded text.
        if (row->text(Descuento) == row->text(D1original))
            continue;
        const double p = percentValue(row->text(Descuento));
        const qint64 key = row->data(0, Qt::UserRole).toLongLong();
        if (key < 1) {
            UpdateError = QStringLiteral("No se encontró la clave del elemento.");
            return false;
        }
        // The key belongs to DOrden or to DVenta depending on the class of the row. The two tables
        // number their rows separately, so taking the wrong path could change an unrelated line.
        const bool written = row->text(IClase) == OrderLineClass ? updateOrderLine(key, p) : updateSaleLine(key, p);
        if (!written)
            return false;
    }
    rulecore::cActions* rules = m_logic.TlvnBLogic();
    // Comes after the loop because it works from the order lines as they now stand in the
    // database; run earlier, it would miss the new discounts.
    if (!rules->ActualizaVentaDeOrdenesProd(m_sale, m_logic.sale.warehouse, QStringLiteral("Descuento por cortesía"),
                                            false)) {
        UpdateError = QStringLiteral("Error al actualizar venta (") + rules->LastErrDescrip + QLatin1Char(')');
        return false;
    }
    return true;
}

} // namespace pos

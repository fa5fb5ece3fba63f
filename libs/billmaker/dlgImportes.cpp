/*
 * Lets the user correct the dates, folios and amounts of a set of invoices in a grid with running
 * sums beneath. An edit travels from the delegate's editor to ImportesModel::setData, which hands
 * amounts to ImportesRules and then signals dataChanged; that signal makes the dialog recompute
 * its footer. The rows live in the model, and one readOnly set decides shading, editability and
 * refusal alike. The caller sets the tax rate and limits on the dialog and then calls prepare(),
 * because the rules work from their own copies.
 */
#include "libs/billmaker/dlgImportes.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QColor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace billmaker {

namespace {

// The editors of the grid: a date editor for Fecha, whole numbers of 1 or
// more for Folio, and amounts typed as the dialogs read them.
class ImportesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The column picks the editor, while setEditorData and setModelData go by the widget's class.
    // A new kind of editor therefore needs a branch in all three methods.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        switch (index.column()) {
        case ImportesModel::Fecha: {
            auto* e = new QDateEdit(parent);
            e->setObjectName(QStringLiteral("editorFecha"));
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            return e;
        }
        case ImportesModel::Folio: {
            auto* e = new QSpinBox(parent);
            e->setObjectName(QStringLiteral("editorFolio"));
            // The lower bound matches setData, which refuses a folio under 1.
            e->setRange(1, std::numeric_limits<int>::max());
            return e;
        }
        case ImportesModel::Total:
        case ImportesModel::Propina: {
            auto* e = new QLineEdit(parent);
            e->setObjectName(QStringLiteral("editorImporte"));
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // EditRole matters for Fecha: it yields a real date, where DisplayRole would yield
        // formatted text.
        const QVariant v = index.data(Qt::EditRole);
        if (auto* d = qobject_cast<QDateEdit*>(editor))
            d->setDate(v.toDate());
        else if (auto* s = qobject_cast<QSpinBox*>(editor))
            s->setValue(int(v.toLongLong()));
        else if (auto* l = qobject_cast<QLineEdit*>(editor))
            l->setText(v.toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* d = qobject_cast<QDateEdit*>(editor))
            model->setData(index, d->date(), Qt::EditRole);
        else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
            // Digits still being typed may not have reached value() yet; this makes the spin box
            // read its text first, so that the number on screen is the one stored.
            s->interpretText();
            model->setData(index, qint64(s->value()), Qt::EditRole);
        } else if (auto* l = qobject_cast<QLineEdit*>(editor))
            model->setData(index, l->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Used for cells, cell editors and the footer, so an amount editor opens with the text already
// rounded to two places.
QString amountText(Currency amount)
{
    return amount.round(2).toString(2);
}

} // namespace

// The names stand in the order of the Column enum, so a column added or moved there must be added
// or moved here too. A column outside 0 to ColumnCount - 1 gives a null string.
QString ImportesModel::fieldName(int column)
{
    static const char* const names[ColumnCount] = {"ID",       "Fecha", "Cliente", "Serie",   "Folio",
                                                   "Subtotal", "IVA",   "Total",   "Propina", "GranTotal"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(names[column]) : QString();
}

ImportesModel::ImportesModel(QObject* parent) : QAbstractTableModel(parent) {}

void ImportesModel::append(const ImporteRow& row)
{
    // The new row's index equals the old size: with two rows present, row 2 is announced. The
    // begin and end calls must enclose the change so that views stay in step, and rowsInserted is
    // what refreshes the footer; a row put straight into the public list would do neither.
    beginInsertRows({}, int(rows.size()), int(rows.size()));
    rows.append(row);
    endInsertRows();
}

// Any column other than Total or Propina is summed as granTotal. Amounts are added unrounded and
// rounded only for display, so two rows of 0.004 show as 0.00 each but sum to 0.01.
Currency ImportesModel::suma(int column) const
{
    Currency sum;
    for (const ImporteRow& r : rows)
        sum += column == Total ? r.total : column == Propina ? r.propina : r.granTotal;
    return sum;
}

int ImportesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(rows.size());
}

int ImportesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const ImporteRow& r = rows.at(index.row());
    const int c = index.column();
    if (role == Qt::BackgroundRole)
        return readOnly.contains(c) ? QVariant(QColor(0xE0, 0xE0, 0xE0)) : QVariant();
    // This relies on the enum order: Folio and the columns after it hold numbers and go right,
    // those before it go left.
    if (role == Qt::TextAlignmentRole)
        return c >= Folio ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (c) {
    case ID: return r.id;
    // The cell shows 5 March 2026 as 05/03/2026, while the date editor receives the QDate itself.
    case Fecha: return role == Qt::EditRole ? QVariant(r.fecha) : QVariant(r.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    case Cliente: return r.cliente;
    case Serie: return r.serie;
    case Folio: return r.folio;
    case Subtotal: return amountText(r.subtotal);
    case IVA: return amountText(r.iva);
    case Total: return amountText(r.total);
    case Propina: return amountText(r.propina);
    case GranTotal: return amountText(r.granTotal);
    default: return {};
    }
}

QVariant ImportesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only this caption differs from the field name, which has no space.
    return section == GranTotal ? QStringLiteral("Gran Total") : fieldName(section);
}

Qt::ItemFlags ImportesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // ID stays uneditable even when readOnly doesn't list it.
    if (index.isValid() && !readOnly.contains(index.column()) && index.column() != ID)
        f |= Qt::ItemIsEditable;
    return f;
}

// Stores an edit of Fecha, Folio, Total or Propina and returns false for the other columns.
// Invalid dates and folios below 1 also return false, leaving the row untouched. Amount edits are
// decided by the rules, whose non-empty answer is a message for the user; the method returns true
// in that case too.
bool ImportesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rows.size() || readOnly.contains(index.column()))
        return false;
    ImporteRow& r = rows[index.row()];
    QString message;
    switch (index.column()) {
    case Fecha:
        if (!value.toDate().isValid())
            return false;
        r.fecha = value.toDate();
        break;
    case Folio:
        if (value.toLongLong() < 1)
            return false;
        r.folio = value.toLongLong();
        break;
    case Total:
        // The rules get the whole list and the row number, not just the one row, so they can weigh
        // an amount against the other rows.
        message = rules.editTotal(rows, index.row(), leerMonto(value.toString()));
        break;
    case Propina:
        message = rules.editPropina(rows, index.row(), leerMonto(value.toString()));
        break;
    default:
        return false;
    }
    // The whole row is signalled because an amount edit can affect its other amounts as well. It
    // comes before the message, so the grid and the sums are already up to date when the message
    // shows.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    // Without a say callback the message is dropped; calling an empty std::function would throw.
    if (!message.isEmpty() && say)
        say(message);
    return true;
}

dlgImportes::dlgImportes(QWidget* parent)
    : QDialog(parent),
      m_model(new ImportesModel(this)),
      m_grid(new QTableView(this)),
      m_sumTotal(new QLabel(this)),
      m_sumPropina(new QLabel(this)),
      m_sumGranTotal(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgImportes"));
    setWindowTitle(QStringLiteral("Importes a facturar"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    m_grid->setObjectName(QStringLiteral("DBG"));
    m_grid->setModel(m_model);
    // The view doesn't take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    m_grid->setItemDelegate(new ImportesDelegate(m_grid));
    // Hiding and sizing columns must come after setModel, since the header has no sections before
    // that.
    m_grid->setColumnHidden(ImportesModel::ID, true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->setVisible(false);
    QFont f = m_grid->font();
    f.setPointSize(12);
    m_grid->setFont(f);
    m_grid->horizontalHeader()->setFont(f);
    // Entry 0 belongs to the hidden ID column and is skipped by the loop. The others add up to
    // 950, just within the grid's minimum width of 960.
    const int widths[ImportesModel::ColumnCount] = {0, 120, 180, 70, 80, 100, 90, 100, 100, 110};
    for (int c = 1; c < ImportesModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setMinimumSize(960, 260);

    auto* sums = new QHBoxLayout;
    sums->addStretch();
    const struct { QLabel* label; const char* name; } footer[] = {
        {m_sumTotal, "lblSumaTotal"}, {m_sumPropina, "lblSumaPropina"}, {m_sumGranTotal, "lblSumaGranTotal"}};
    for (const auto& s : footer) {
        s.label->setObjectName(QString::fromLatin1(s.name));
        s.label->setFont(f);
        s.label->setMinimumWidth(190);
        s.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(s.label);
    }

    auto* ok = new widgets::TouchButton(QStringLiteral("Facturar >>"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (widgets::TouchButton* b : {ok, cancel}) {
        b->setTextSize(13);
        b->setMinimumSize(170, widgets::kTouchSize);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in
        // the grid could then trigger one of them.
        b->setAutoDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that code reacting to the dialog's end already finds the right
        // answer.
        Aceptado = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Aceptado = false;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_grid, 1);
    layout->addLayout(sums);
    layout->addLayout(buttons);

    // The model knows no widgets; this callback lets it show messages with the dialog as their
    // parent.
    m_model->say = [this](const QString& text) { ui::msgBox(this, text); };
    connect(m_model, &QAbstractItemModel::dataChanged, this, &dlgImportes::refreshSums);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &dlgImportes::refreshSums);
    refreshSums();
}

// Copies the dialog's public values into the rules. Call it after setting them and before the user
// edits; a later change to those values has no effect until it is called again.
void dlgImportes::prepare()
{
    m_model->rules.tasa = TasaImpuesto;
    m_model->rules.totalMaximo = TotalMaximo;
    m_model->rules.propinaMaxima = PropinaMaxima;
    refreshSums();
}

// Recomputes all three sums from the rows each time, so there is no running total to keep correct.
void dlgImportes::refreshSums()
{
    m_sumTotal->setText(QStringLiteral("Total: ") + amountText(m_model->suma(ImportesModel::Total)));
    m_sumPropina->setText(QStringLiteral("Propina: ") + amountText(m_model->suma(ImportesModel::Propina)));
    m_sumGranTotal->setText(QStringLiteral("Gran Total: ") + amountText(m_model->suma(ImportesModel::GranTotal)));
}

} // namespace billmaker

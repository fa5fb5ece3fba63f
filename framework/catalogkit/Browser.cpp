/*
 * Runs a modal grid of records whose buttons call members of another object by name. The service
 * hands the dialog out as a plain QObject and casts it back in its other calls, which do nothing
 * for an object of another class. setRows fills the grid at once, while setMethods stores names
 * that matter at the next click. Agregar, Editar and Eliminar go through call, which runs the
 * member and then refresh, so the grid shows what the member changed.
 */
#include "framework/catalogkit/Browser.h"

#include "framework/core/CallByName.h"
#include "framework/ui/DialogRunner.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QFontMetrics>

#include <algorithm>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogkit {

DlgBrowser::DlgBrowser(bool canAdd, bool canEdit, bool canDelete, bool, bool, QWidget* parent)
    : QDialog(parent), m_grid(new widgets::DataGrid(this)),
      m_add(new widgets::TouchButton(QStringLiteral("Agregar"), this)),
      m_edit(new widgets::TouchButton(QStringLiteral("Editar"), this)),
      m_delete(new widgets::TouchButton(QStringLiteral("Eliminar"), this))
{
    setObjectName(QStringLiteral("dlgBrowser"));
    setModal(true);
    resize(800, 600);
    m_grid->setObjectName(QStringLiteral("grdRegistros"));
    m_add->setObjectName(QStringLiteral("cmdAgregar"));
    m_edit->setObjectName(QStringLiteral("cmdEditar"));
    m_delete->setObjectName(QStringLiteral("cmdEliminar"));
    auto* close = new widgets::TouchButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    auto* strip = new QHBoxLayout;
    for (widgets::TouchButton* b : {m_add, m_edit, m_delete, close}) {
        b->setMinimumSize(140, widgets::kTouchSize);
        strip->addWidget(b);
    }
    // Index 3 puts the stretch after the three action buttons, so Cerrar stands apart at the right
    // end.
    strip->insertStretch(3, 1);
    m_add->setVisible(canAdd);
    m_edit->setVisible(canEdit);
    m_delete->setVisible(canDelete);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_grid, 1);
    column->addLayout(strip);
    // Key 0 stands for a new record; call also reads it to decide whether the result may choose
    // the row.
    connect(m_add, &QPushButton::clicked, this, [this] { call(m_addMember, 0); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (currentKey() > 0)
            call(m_editMember, currentKey());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (currentKey() > 0)
            call(m_deleteMember, currentKey());
    });
    connect(m_grid->view(), &QTableView::doubleClicked, m_edit, &QPushButton::click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void DlgBrowser::showEvent(QShowEvent* event)
{
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

void DlgBrowser::SetCaptionByFieldName(const QString& field, const QString& caption)
{
    // The caption is kept as well as set, because refresh gives the model its rows anew and then
    // applies the stored captions again.
    m_captions.insert(field, caption);
    m_grid->model()->setHeader(field, caption);
}

void DlgBrowser::SetColumnWidth(const QString& field, const QString& width)
{
    // Never narrower than its caption, which a person reads whole.
    int header = 0;
    const int column = m_grid->model()->column(field);
    if (column >= 0) {
        QHeaderView* h = m_grid->view()->horizontalHeader();
        const QString caption = m_grid->model()->headerData(column, Qt::Horizontal).toString();
        // With a caption 90 pixels wide and a header margin of 4, the floor is 90 + 8 + 4 = 102: a
        // width of "80" becomes 102 and "150" stays. Text that is no number counts as 0, so the
        // floor wins. The caption is read from the model, so set it before the width.
        header = QFontMetrics(h->font()).horizontalAdvance(caption)
                 + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4;
    }
    m_grid->setColumnWidth(field, std::max(width.toInt(), header));
}

void DlgBrowser::setRows(db::RecordsetObject* rs, const QString& keyField)
{
    m_rows = rs;
    m_keyField = keyField;
    refresh();
}

void DlgBrowser::setMethods(QObject* target, const QString& add, const QString& edit, const QString& remove)
{
    m_target = target;
    m_addMember = add;
    m_editMember = edit;
    m_deleteMember = remove;
}

qint64 DlgBrowser::currentKey() const
{
    return m_grid->currentRow() < 0 ? 0 : m_grid->value(m_keyField).asLong();
}

void DlgBrowser::refresh(qint64 select)
{
    // The current key has to be read before the rows are replaced below.
    const qint64 keep = select > 0 ? select : currentKey();
    if (!m_rows) {
        m_grid->clear();
        return;
    }
    m_rows->Requery();
    m_grid->setRecordset(m_rows->rows());
    // The key is for the members called, not for the person.
    m_grid->setColumnHidden(m_keyField);
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
        m_grid->model()->setHeader(it.key(), it.value());
    // Without a key column this is -1, the loop is skipped and the first row is chosen, as it is
    // when the kept key is gone, for instance after a delete.
    const int keyColumn = m_grid->model()->column(m_keyField);
    for (int r = 0; keyColumn >= 0 && r < m_grid->rowCount(); ++r)
        if (m_grid->model()->field(r, keyColumn).asLong() == keep) {
            m_grid->setCurrentRow(r);
            return;
        }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void DlgBrowser::call(const QString& member, qint64 key)
{
    if (!m_target || member.isEmpty())
        return;
    const std::optional<QVariant> result = core::callByName(m_target.data(), member, {key});
    // An add that gives the new key selects its row.
    const qint64 made = result && result->metaType() == QMetaType::fromType<qint64>() ? result->toLongLong() : 0;
    // An add that returns 12 selects the row with key 12. After an edit or delete 0 is passed, so
    // refresh keeps the current row if it is still there. A result of another type than qint64
    // counts as 0.
    refresh(key == 0 ? made : 0);
}

QObject* BrowserService::CreateDlgBrowser(bool canAdd, bool canEdit, bool canDelete, bool canSearch, bool choosing)
{
    return new DlgBrowser(canAdd, canEdit, canDelete, canSearch, choosing);
}

void BrowserService::SetBrowser(QObject* browser, db::RecordsetObject* rs, const QString& keyField, const QString&)
{
    if (auto* b = qobject_cast<DlgBrowser*>(browser))
        b->setRows(rs, keyField);
}

void BrowserService::SetMethods(QObject* browser, QObject* target, const QString& addMember,
                                const QString& editMember, const QString& deleteMember)
{
    if (auto* b = qobject_cast<DlgBrowser*>(browser))
        b->setMethods(target, addMember, editMember, deleteMember);
}

qint64 BrowserService::ShowBrowserLng(QObject* browser)
{
    auto* b = qobject_cast<DlgBrowser*>(browser);
    if (!b)
        return 0;
    ui::runDialog(*b);
    // The key is read however the dialog was closed, since the result of runDialog is not looked
    // at.
    return b->currentKey();
}

} // namespace catalogkit

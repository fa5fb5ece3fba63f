/*
 * Fills a drop-down list from the rows of a recordset and keeps each row's key as the item's data,
 * from which Value reads it. Item 0 is a blank one with key 0 and stands for no choice. The column
 * names are just stored when set, so they must be in place before setRSource, or be followed by
 * Refresh.
 */
#include "framework/widgets/FKField.h"

#include "framework/db/RecordsetObject.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace widgets {

eFKField::eFKField(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_combo(new QComboBox(this)),
      m_add(new TouchButton(QStringLiteral("+"), this)), m_open(new TouchButton(QStringLiteral("..."), this))
{
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->hide();
    m_combo->setObjectName(QStringLiteral("cboLista"));
    m_combo->setMinimumHeight(kTouchSize);
    // Added before the signals are connected, so building the field emits no Change.
    m_combo->addItem(QString(), 0);
    m_add->setObjectName(QStringLiteral("cmdAgregar"));
    m_add->setToolTip(QStringLiteral("Agregar"));
    m_open->setObjectName(QStringLiteral("cmdAbrir"));
    m_open->setToolTip(QStringLiteral("Abrir"));
    for (TouchButton* b : {m_add, m_open})
        b->setFixedSize(kTouchSize, kTouchSize);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_caption, 0, 0, 1, 3);
    grid->addWidget(m_combo, 1, 0);
    grid->addWidget(m_add, 1, 1);
    grid->addWidget(m_open, 1, 2);
    grid->setColumnStretch(0, 1);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &eFKField::Change);
    connect(m_add, &QPushButton::clicked, this, &eFKField::AddRequest);
    connect(m_open, &QPushButton::clicked, this, &eFKField::OpenRequest);
}

QString eFKField::ListFieldName() const
{
    return m_caption->text();
}

void eFKField::setListFieldName(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

void eFKField::setRSource(db::RecordsetObject* source)
{
    m_source = source;
    Refresh();
}

void eFKField::Refresh()
{
    // The key is read before the list is cleared, as it lives in the current item.
    const qint64 chosen = Value();
    // Clearing and filling move the current index, and each move would emit Change. The block
    // lasts to the end of the method, so a refresh is silent even when the chosen row is gone and
    // Value becomes 0.
    const QSignalBlocker quiet(m_combo);
    m_combo->clear();
    m_combo->addItem(QString(), 0);
    if (m_source && m_source->State() == 1) {
        for (m_source->MoveFirst(); !m_source->eof(); m_source->MoveNext()) {
            const QString shown = m_source->field(m_list).asString();
            // Code "A1" and text "Norte" show as "A1 - Norte"; without a code column, or with an
            // empty code, just "Norte".
            const QString code = m_ck.isEmpty() ? QString() : m_source->field(m_ck).asString();
            m_combo->addItem(code.isEmpty() ? shown : code + QStringLiteral(" - ") + shown,
                             m_source->field(m_fk).asLong());
        }
        // The walk moves the recordset's own cursor, which ends on the first row and not where the
        // caller had it.
        m_source->MoveFirst();
    }
    const int at = m_combo->findData(chosen);
    m_combo->setCurrentIndex(at < 0 ? 0 : at);
}

qint64 eFKField::Value() const
{
    return m_combo->currentData().toLongLong();
}

void eFKField::setValue(qint64 key)
{
    // A key not in the list falls back to the blank item. Unlike Refresh, this emits Change when
    // the index moves.
    const int at = m_combo->findData(key);
    m_combo->setCurrentIndex(at < 0 ? 0 : at);
}

QString eFKField::Text() const
{
    return m_combo->currentText();
}

void eFKField::setShowButtons(bool on)
{
    m_showButtons = on;
    m_add->setVisible(on);
    m_open->setVisible(on);
}

int eFKField::count() const
{
    // The blank item is not counted.
    return m_combo->count() - 1;
}

} // namespace widgets

/*
 * Fills a combo box with the active series of one kind of document and keeps a label in step with
 * the number that comes next in the selected one. Setup() comes first: it stores the connection
 * and the document kind that showNext() and Folio() work with later. A combo entry shows the
 * series name and carries the series key as its item data, and both methods read that key back.
 */
#include "controls/fingerkit/cobro/eFolioField.h"

#include "controls/fingerkit/cobro/InvoiceData.h"
#include "framework/db/Connection.h"
#include "framework/folios/FolioService.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace fingerkit {

eFolioField::eFolioField(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(QStringLiteral("Folio:"), this)), m_series(new QComboBox(this)),
      m_next(new QLabel(this))
{
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_series->setObjectName(QStringLiteral("cboSerie"));
    m_next->setObjectName(QStringLiteral("lblSiguiente"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_caption);
    row->addWidget(m_series, 1);
    row->addWidget(m_next, 1);
    // Focus goes to the combo, not to this widget, so without the filter OnGotFocus would not be
    // emitted.
    m_series->installEventFilter(this);
    connect(m_series, &QComboBox::currentIndexChanged, this, [this] { showNext(); });
}

QString eFolioField::Caption() const
{
    return m_caption->text();
}

void eFolioField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

bool eFolioField::Setup(QObject* dataObjects, int documento)
{
    m_cnn = dataObjects ? dataObjects->property("ADOCnn").value<db::Connection*>() : nullptr;
    m_documento = documento;
    m_series->clear();
    const auto series = cobro::activeSeries(m_cnn, documento);
    // A failed read differs from an empty list: with no active series the combo stays empty and
    // Setup() still returns true.
    if (!series) {
        showNext();
        return false;
    }
    for (const cobro::SeriesChoice& choice : *series)
        m_series->addItem(choice.serie, choice.key);
    // Adding the first item already triggers this through currentIndexChanged; an empty list
    // changes no index.
    showNext();
    return true;
}

QObject* eFolioField::Folio(QObject* owner)
{
    if (m_series->currentIndex() < 0)
        return nullptr;
    return cobro::prepareFolio(m_cnn, m_series->currentData().toLongLong(), m_documento, owner);
}

void eFolioField::showNext()
{
    m_next->clear();
    if (!m_cnn || !m_cnn->isOpen() || m_series->currentIndex() < 0)
        return;
    folios::FolioService service(*m_cnn);
    const qint64 key = m_series->currentData().toLongLong();
    const auto series = service.series(key);
    const auto next = service.peekNext(key);
    if (series && next)
        m_next->setText(folios::FolioService::text(folios::Folio{0, key, series->serie, m_documento, *next}));
}

bool eFolioField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_series && event->type() == QEvent::FocusIn)
        emit OnGotFocus();
    return QWidget::eventFilter(watched, event);
}

} // namespace fingerkit

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
namespace db { class Connection; }

namespace fingerkit {

// The folio field of a document: a caption, the active series of one kind
// of document to choose from, and the number the next document of that
// series would get (for display only: nothing is reserved). Folio() hands
// out a folio object for the chosen series; the number is taken when the
// document is saved, inside its transaction, so two terminals never share
// one and a document that is not saved uses none.
class eFolioField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit eFolioField(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);

    // Takes the connection from the data-object root (its "ADOCnn") and
    // offers the active series of `documento`. False when the series cannot
    // be read.
    Q_INVOKABLE bool Setup(QObject* dataObjects, int documento);
    // A new folio object (a FoliosDocumentos of the chosen series, no number
    // yet), owned by `owner`; nullptr when no series is chosen or the series
    // can no longer number this kind of document.
    Q_INVOKABLE QObject* Folio(QObject* owner = nullptr);

signals:
    // The field took the focus.
    void OnGotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();

    QLabel* m_caption;
    QComboBox* m_series;
    QLabel* m_next;
    QPointer<db::Connection> m_cnn;
    int m_documento = 0;
};

} // namespace fingerkit

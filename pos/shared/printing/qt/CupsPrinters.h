#pragma once

#include "pos/shared/printing/qt/QtPrinterSurface.h"

#include <chrono>

namespace pos {

// The workstation's print server, through its own client library: the
// queues it holds, and each job followed until it is known whether the
// queue took it. A queue that rejects jobs or is stopped gets no job; a job
// the server holds, stops, cancels or aborts counts as not printed and is
// taken off the queue, so that the document kept instead never comes out
// twice. The server is the one the client library is set up for (the
// CUPS_SERVER variable, the client's configuration, else the local one).
class CupsPrinters : public PrintSystem
{
public:
    // How long a job waiting in an idle queue is followed before it counts
    // as queued.
    explicit CupsPrinters(std::chrono::milliseconds follow = std::chrono::milliseconds(2000));

    QStringList printers() const override;
    QString defaultPrinter() const override;
    QString unreachable() const override;
    bool print(const QString& printer, const DocumentPages& document, int copies, int orientation,
               QString* error) override;

private:
    std::chrono::milliseconds m_follow;
};

} // namespace pos

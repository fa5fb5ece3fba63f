#pragma once

#include "pos/shared/printing/qt/QtPrinterSurface.h"

#include <QSizeF>
#include <QStringList>

#include <vector>

namespace pos_test {

// The printers of a workstation as a test sets them up: the installed ones,
// the default, those that refuse every job; each job sent is written down.
class RecordingPrintSystem : public pos::PrintSystem
{
public:
    struct Job
    {
        QString printer;
        int pages = 0;
        QSizeF firstPageMm;
        int copies = 1;
    };
    struct Setup
    {
        QStringList installed;
        QString defaultPrinter;
        QStringList refusing;
    };

    RecordingPrintSystem(Setup setup, std::vector<Job>* jobs) : m_setup(std::move(setup)), m_jobs(jobs) {}

    QStringList printers() const override { return m_setup.installed; }
    QString defaultPrinter() const override { return m_setup.defaultPrinter; }
    bool print(const QString& printer, const pos::DocumentPages& document, int copies, int,
               QString* error) override
    {
        if (m_setup.refusing.contains(printer)) {
            *error = QStringLiteral("sin papel");
            return false;
        }
        m_jobs->push_back({printer, document.pageCount(), document.pageSizeMm(0), copies});
        return true;
    }

private:
    Setup m_setup;
    std::vector<Job>* m_jobs;
};

} // namespace pos_test

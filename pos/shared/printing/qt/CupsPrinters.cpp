/*
 * Talks to the CUPS print server over IPP: lists its queues, names the default one, and sends a
 * document as a PDF job whose fate it then watches. Each public method opens a connection of its
 * own and closes it on return, so nothing but the follow time is shared between calls. Printing
 * goes in a fixed order: look at the queue, render the PDF in memory, create the job, send the
 * data, then poll job and queue until the job is taken or has failed. Failures come back as
 * Spanish text for the cashier in the caller's error string.
 */
#include "pos/shared/printing/qt/CupsPrinters.h"

#include <QBuffer>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace pos {

namespace {

// Lets a unique_ptr close the connection, so each early return in the methods below releases it.
struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

// For answers only. A request must not be put in an Ipp, because cupsDoRequest already frees it
// and it would be freed twice.
struct IppDelete
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// Shared by a failed connection, a queue query without an answer and a "service unavailable"
// refusal, so the three read alike to the cashier.
const QString NoAnswer = QStringLiteral("el servidor de impresión no responde");

// Gives a null pointer when no connection is made within 5000 ms; callers test for that before
// using it.
Http connectServer()
{
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
}

// The path is a printf format whose %s takes the name, and the library escapes what a URI cannot
// hold: "/printers/%s" with "Caja 1" ends in /printers/Caja%201. The host here only completes the
// URI; the request travels on the connection it is sent with.
QByteArray uriOf(const char* path, const QString& name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), path,
                     name.toUtf8().constData());
    return QByteArray(uri);
}

// Sends the request (which the library frees) and gives the answer, or
// nothing when the server did not answer.
Ipp ask(http_t* http, ipp_t* request)
{
    return Ipp(cupsDoRequest(http, request, "/"));
}

// Limits the answer to the named attributes. The library copies the strings, so the list only has
// to live through this call.
void requestAttributes(ipp_t* request, std::initializer_list<const char*> names)
{
    const std::vector<const char*> list(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(list.size()), nullptr,
                  list.data());
}

// IPP_TAG_ZERO matches a value of any type. A missing attribute and a blank one both give an empty
// string.
QString text(ipp_t* message, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(message, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// A missing attribute gives 0, which is no valid IPP printer or job state, so callers can read 0
// as "not known".
int number(ipp_t* message, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(message, name, IPP_TAG_ZERO);
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

// The cause, with what the queue itself says about it (a stop reason typed
// by whoever stopped it, a driver's message).
QString withMessage(const QString& cause, const QString& message)
{
    // For example, "la impresora está detenida" with the message "sin papel" gives "la impresora
    // está detenida: sin papel".
    return message.isEmpty() ? cause : cause + QStringLiteral(": ") + message;
}

// Why the server refused the last request, in the cashier's words.
QString refusal()
{
    // cupsLastError tells of the latest request on this thread, so this has to be called before
    // another request is made.
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("la cola de impresión no acepta trabajos");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("no está instalada");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return NoAnswer;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("el sistema de impresión no permite imprimir a este usuario");
    default: break;
    }
    return QStringLiteral("el sistema de impresión rechazó el trabajo: %1").arg(QString::fromUtf8(cupsLastErrorString()));
}

// The defaults describe a server that said nothing. Answered and found are kept apart so that a
// silent server is not reported as a printer that is not installed.
struct Queue
{
    bool answered = false;
    bool found = false;
    int state = 0;
    bool accepting = false;
    QString message;
};

Queue queueOf(http_t* http, const QString& name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriOf("/printers/%s", name).constData());
    requestAttributes(request, {"printer-state", "printer-is-accepting-jobs", "printer-state-message"});
    const Ipp answer = ask(http, request);
    Queue queue;
    // A server that replies "service unavailable" counts as silent, even though an answer came.
    queue.answered = bool(answer) && cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    // Success statuses run up to IPP_STATUS_OK_EVENTS_COMPLETE and anything above is an error,
    // which leaves found false.
    if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return queue;
    queue.found = true;
    queue.state = number(answer.get(), "printer-state");
    ipp_attribute_t* accepting = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A queue that does not report the attribute is taken to accept jobs, so the document is still
    // tried.
    queue.accepting = !accepting || ippGetBoolean(accepting, 0);
    queue.message = text(answer.get(), "printer-state-message");
    return queue;
}

// The job's state, 0 when the server does not say.
int jobState(http_t* http, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 uriOf("/jobs/%s", QString::number(job)).constData());
    requestAttributes(request, {"job-state"});
    const Ipp answer = ask(http, request);
    if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return 0;
    return number(answer.get(), "job-state");
}

// Takes the job off its queue, on a connection of its own: the one that
// sent it may be in the middle of a request that failed.
void withdraw(const QByteArray& printer, int job)
{
    // The final 0 cancels the job without purging its record from the server.
    if (const Http http = connectServer())
        cupsCancelJob2(http.get(), printer.constData(), job, 0);
}

} // namespace

CupsPrinters::CupsPrinters(std::chrono::milliseconds follow)
    : m_follow(follow)
{
}

QStringList CupsPrinters::printers() const
{
    const Http http = connectServer();
    if (!http)
        return {};
    QStringList names;
    // Classes, groups of printers that take jobs under one name, are asked for as well. A request
    // without an answer adds nothing and the other still counts.
    for (const ipp_op_t operation : {IPP_OP_CUPS_GET_PRINTERS, IPP_OP_CUPS_GET_CLASSES}) {
        ipp_t* request = ippNewRequest(operation);
        requestAttributes(request, {"printer-name"});
        const Ipp answer = ask(http.get(), request);
        if (!answer)
            continue;
        // The answer is one flat run of attributes covering all queues, with nameless separators
        // between them; hence the null test on the name.
        for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a; a = ippNextAttribute(answer.get())) {
            const char* name = ippGetName(a);
            if (name && qstrcmp(name, "printer-name") == 0 && ippGetValueTag(a) == IPP_TAG_NAME)
                names << QString::fromUtf8(ippGetString(a, 0, nullptr));
        }
    }
    return names;
}

QString CupsPrinters::defaultPrinter() const
{
    const Http http = connectServer();
    if (!http)
        return {};
    // A null name asks for the default destination. The result belongs to this method, and its
    // name is copied before it is freed.
    cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
    const QString name = dest && dest->name ? QString::fromUtf8(dest->name) : QString();
    if (dest)
        cupsFreeDests(1, dest);
    return name;
}

// Empty text means that a connection could be opened just now; no queue is looked at.
QString CupsPrinters::unreachable() const
{
    const Http http = connectServer();
    return http ? QString() : NoAnswer;
}

// True means that the job counts as taken, not that paper came out. Every false return sets *error
// first, so error must not be null.
bool CupsPrinters::print(const QString& printer, const DocumentPages& document, int copies, int orientation,
                         QString* error)
{
    const Http http = connectServer();
    if (!http) {
        *error = NoAnswer;
        return false;
    }
    const QByteArray name = printer.toUtf8();
    // A queue that rejects jobs or is stopped gets none: the document is
    // kept by the caller instead.
    const Queue queue = queueOf(http.get(), printer);
    // Tested before found, because both are false when the server is silent and this is the truer
    // cause.
    if (!queue.answered) {
        *error = NoAnswer;
        return false;
    }
    if (!queue.found) {
        *error = QStringLiteral("no está instalada");
        return false;
    }
    if (!queue.accepting) {
        *error = withMessage(QStringLiteral("la cola de impresión no acepta trabajos"), queue.message);
        return false;
    }
    if (queue.state == IPP_PSTATE_STOPPED) {
        *error = withMessage(QStringLiteral("la impresora está detenida"), queue.message);
        return false;
    }

    // The whole PDF is made before a job exists, so a document that cannot be rendered leaves
    // nothing on the queue.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly) || !writeDocumentPdf(buffer, document, QStringLiteral("Documento"), orientation)) {
        *error = QStringLiteral("no se pudo preparar el documento");
        return false;
    }
    buffer.close();

    cups_option_t* options = nullptr;
    // The server makes the copies from a single PDF. A count of 0 or less is sent as 1.
    const int optionCount = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), 0, &options);
    const int job = cupsCreateJob(http.get(), name.constData(), "Tolvena", optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) {
        *error = refusal();
        return false;
    }
    // The three calls must run in this order, and the first failure skips the rest. The job
    // already exists by now, so a failure has to take it off the queue again.
    if (cupsStartDocument(http.get(), name.constData(), job, "Documento", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(http.get(), pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        *error = refusal();
        // Comes after refusal(), since cancelling makes a request of its own and would replace the
        // error being reported.
        withdraw(name, job);
        return false;
    }

    // Followed until the queue has taken it: printing or printed counts, and
    // so does waiting behind another job or, past the wait, in an idle queue.
    const auto deadline = std::chrono::steady_clock::now() + m_follow;
    QString cause;
    bool waiting = true; // still on the queue, to be taken off
    // Blocks the calling thread, pausing 50 ms between rounds. With a follow time of 2000 ms that
    // is at most about 40 rounds, plus the time the requests take.
    for (;;) {
        const int state = jobState(http.get(), job);
        // State 0 counts as taken too: the job was sent whole, and calling it failed could leave
        // both a printed document and a kept one.
        if (state == 0 || state == IPP_JSTATE_PROCESSING || state == IPP_JSTATE_COMPLETED)
            return true;
        if (state == IPP_JSTATE_HELD) {
            cause = QStringLiteral("el sistema de impresión retuvo el trabajo");
            break;
        }
        if (state == IPP_JSTATE_STOPPED) {
            cause = QStringLiteral("el trabajo quedó detenido en la cola");
            break;
        }
        // Cancelled and aborted are final states, so the job has already left the queue and there
        // is nothing to withdraw.
        if (state == IPP_JSTATE_CANCELED) {
            cause = QStringLiteral("el trabajo se canceló en la cola");
            waiting = false;
            break;
        }
        if (state == IPP_JSTATE_ABORTED) {
            cause = QStringLiteral("el sistema de impresión abortó el trabajo");
            waiting = false;
            break;
        }
        // The job is still pending, so the queue decides: stopped means it will not come out now,
        // busy means it waits behind another job.
        const Queue now = queueOf(http.get(), printer);
        if (now.state == IPP_PSTATE_STOPPED) {
            cause = QStringLiteral("la impresora está detenida");
            break;
        }
        if (now.state == IPP_PSTATE_PROCESSING || std::chrono::steady_clock::now() >= deadline)
            return true;
        QThread::msleep(50);
    }
    *error = withMessage(cause, queueOf(http.get(), printer).message);
    if (waiting) {
        withdraw(name, job);
        *error += QStringLiteral("; se retiró de la cola");
    }
    return false;
}

} // namespace pos

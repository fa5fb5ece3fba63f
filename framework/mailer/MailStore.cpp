/*
 * Brings typed addresses and subjects into the form mail headers need, and writes and reads the
 * table ut_CorreoEnviado. The text functions touch no database. recordSent and sentTo meet in the
 * recipient identifier: what one stores under it the other looks up by it.
 */
#include "framework/mailer/MailStore.h"

#include "framework/db/Connection.h"

#include <QRegularExpression>

namespace mailer {

QStringList parseAddresses(const QString& text, QString* error)
{
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s;,<>"']+@[^@\s;,<>"']+\.[^@\s;,<>"'.]+$)"));
    QStringList addresses;
    for (const QString& part : text.split(u';')) {
        const QString one = part.trimmed();
        if (one.isEmpty())
            continue;
        if (!address.match(one).hasMatch()) {
            if (error)
                *error = QString::fromUtf8("La dirección de correo no es válida: ") + one;
            return {};
        }
        addresses << one;
    }
    if (error)
        error->clear();
    return addresses;
}

QString headerLine(const QString& text)
{
    QString line = text;
    // The pair is replaced first, so CR LF becomes one blank and not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line.trimmed();
}

bool recordSent(db::Connection& cnn, const MailMessage& message, const QString& user)
{
    // The values are bound by position and must keep the order of the column list; only the
    // dialect's time expression is joined into the statement.
    return cnn.Execute(QStringLiteral("INSERT INTO ut_CorreoEnviado (uf_Destinatario, uf_Tiempo, uf_Direcciones, "
                                      "uf_Asunto, uf_Cuerpo, uf_Usuario) VALUES (?, ")
                           + cnn.dialect().now() + QStringLiteral(", ?, ?, ?, ?)"),
                       {message.recipient, message.to.join(u';'), headerLine(message.subject), message.body, user});
}

QList<SentMail> sentTo(db::Connection& cnn, const QString& recipient)
{
    QList<SentMail> sent;
    auto rs = cnn.OpenRecordset(QStringLiteral("SELECT uf_Tiempo, uf_Direcciones, uf_Asunto, uf_Cuerpo, uf_Usuario "
                                               "FROM ut_CorreoEnviado WHERE uf_Destinatario = ? "
                                               "ORDER BY uf_Tiempo DESC, Sys_PK DESC"),
                                {recipient});
    for (; rs && rs->hasRow(); rs->MoveNext())
        sent << SentMail{rs->field(0).asDateTime(), rs->field(1).asString(), rs->field(2).asString(),
                         rs->field(3).asString(), rs->field(4).asString()};
    return sent;
}

} // namespace mailer

/*
 * Watches the cash in a drawer and records its partial collection. SetObjects comes first: it
 * loads the category, the currency and the amounts. EvaluarSaldos compares the drawer with the
 * alarm and opens the lock screen hook; a GenerarEgreso call made while that screen is up leaves
 * its movement in m_document, which EvaluarSaldos then hands to its caller. Failures of setup or
 * reading raise m_disabled, which turns locking, configuring and collecting into no-ops until
 * SetObjects runs again.
 */
#include "libs/cashdrop/cMainRecoleccion.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/vqlbn/vqLBN.h"

#include <QLoggingCategory>

#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcCashdrop, "tolvena.cashdrop")

namespace cashdrop {

const char* const cMainRecoleccion::RightConfigure = "CD-10-00-000";
const char* const cMainRecoleccion::RightSkip = "CD-20-00-000";
// Holds a non-ASCII letter, so it is read with fromUtf8, unlike the two rights above, which are
// plain ASCII.
const char* const cMainRecoleccion::Concept = "Egreso por recolección parcial";

namespace {

// The numbers a failed read of a setting row is reported with.
constexpr int ErrNoRow = 3021;
constexpr int ErrNull = 94;
constexpr int ErrType = 13;
constexpr int ErrNoCashLogic = 91;

// The hook lives in a function-local static, so it is built on first use and can be installed
// whatever the start-up order of other static objects.
ScreenHook& lockScreenHook()
{
    static ScreenHook hook;
    return hook;
}

ScreenHook& configScreenHook()
{
    static ScreenHook hook;
    return hook;
}

// Filled by wholeNumber only when it returns nothing; after a success it keeps 0 and an empty
// text.
struct Failure
{
    int number = 0;
    QString text;
};

// The GlobalVar value read as a whole number (halves to even), or why not.
std::optional<qint64> wholeNumber(const std::optional<db::Recordset>& rs, Failure& failure)
{
    // A query that could not run is reported the same way as a missing row.
    if (!rs || !rs->hasRow()) {
        failure = {ErrNoRow, QStringLiteral("No hay ningún registro actual.")};
        return std::nullopt;
    }
    const db::Field field = rs->field(QStringLiteral("VarValue"));
    if (field.isNull()) {
        failure = {ErrNull, QStringLiteral("Uso no válido de Null")};
        return std::nullopt;
    }
    bool ok = false;
    const double number = field.asString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 2147483647.0) {
        failure = {ErrType, QStringLiteral("No coinciden los tipos")};
        return std::nullopt;
    }
    return vb::CLng(number);
}

// The opening must end with an open bracket, which is closed here: number 94 gives "... (94 - Uso
// no válido de Null)."
QString errorText(const QString& opening, int number, const QString& description)
{
    return opening + QString::number(number) + QStringLiteral(" - ") + description + QStringLiteral(").");
}

} // namespace

// Hands back the hook that was installed before, so a caller can put it back later.
ScreenHook installLockScreen(ScreenHook hook)
{
    return std::exchange(lockScreenHook(), std::move(hook));
}

ScreenHook installConfigScreen(ScreenHook hook)
{
    return std::exchange(configScreenHook(), std::move(hook));
}

cMainRecoleccion::cMainRecoleccion(QObject* parent) : QObject(parent) {}

cMainRecoleccion::~cMainRecoleccion() = default;

cashrules::LBEfectivo* cMainRecoleccion::cashLogic() const
{
    return m_cash.data();
}

void cMainRecoleccion::showCritical(const QString& text)
{
    ui::msgBox(nullptr, text, ui::Icon::Critical, ui::Buttons::Ok, m_title);
}

// The flag goes up before the message is shown, so a call that arrives while the box is open
// already finds the collection off.
void cMainRecoleccion::disableWithError(const QString& opening, int number, const QString& description)
{
    m_disabled = true;
    const QString text = errorText(opening, number, description);
    qCWarning(lcCashdrop).noquote() << "Recolección parcial desactivada:" << text;
    showCritical(text);
}

// Gives nothing both without an open connection and when the query fails; callers cannot tell the
// two apart.
std::optional<db::Recordset> cMainRecoleccion::OpenRecordset(const QString& sSQL, const QVariantList& values)
{
    db::Connection* cnn = m_cash ? m_cash->ADOCnn() : nullptr;
    if (!cnn || !cnn->isOpen())
        return std::nullopt;
    return cnn->OpenRecordset(sSQL, values);
}

// Returns a key above 0, or 0 with m_disabled set. A failed query is only logged, an unreadable
// value is shown with loadError, and a value of 0 or less is shown with notConfigured.
qint64 cMainRecoleccion::loadKey(const char* name, const QString& notConfigured, const QString& loadError)
{
    const std::optional<db::Recordset> rs =
        OpenRecordset(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"), {QString::fromLatin1(name)});
    if (!rs) {
        m_disabled = true;
        qCWarning(lcCashdrop) << "Recolección parcial desactivada: no se pudo leer" << name;
        return 0;
    }
    Failure failure;
    const std::optional<qint64> key = wholeNumber(rs, failure);
    if (!key) {
        disableWithError(loadError, failure.number, failure.text);
        return 0;
    }
    // Tested after rounding, so a stored "0.4" also counts as not configured.
    if (*key <= 0) {
        m_disabled = true;
        qCWarning(lcCashdrop) << "Recolección parcial desactivada:" << name << "no está configurada";
        showCritical(notConfigured);
        return 0;
    }
    return *key;
}

void cMainRecoleccion::SetObjects(cashrules::LBEfectivo* oEfectivo, const QString& sAppName)
{
    m_cash = oEfectivo;
    m_appName = sAppName;
    // The flag must be cleared before the loadKey calls, since either may raise it again, and the
    // title must be set before them because their messages use it.
    m_disabled = false;
    m_title = QStringLiteral("Recolección parcial");
    m_category = loadKey(
        "gvar_CategoriaCashdrop",
        QStringLiteral("La categoría predeterminada para la recolección parcial no ha sido configurada, la recolección "
                       "parcial no funcionará.\nPara configurar la categoría predeterminada diríjase al 'BackOffice > "
                       "Panel de control > Constantes > Categoría predeterminada Egresos por recolección parcial'."),
        QStringLiteral("Error al cargar la categoria predefinida para la recoleccion parcial ("));
    // Read even when the category failed, so one call can show two messages.
    m_currency = loadKey(
        "gvar_DivisaCashdrop",
        QStringLiteral("La divisa predeterminada para la recolección parcial no ha sido configurada, la recolección "
                       "parcial no funcionará.\nPara configurar la divisa predeterminada diríjase al 'BackOffice > "
                       "Panel de control > Constantes > Divisa predeterminada para recolección parcial'."),
        QStringLiteral("Error al cargar la divisa predeterminada para la recolección parcial ("));
    // A failed load does not disable the collection; it goes on with the three amounts at 0.
    m_amounts.LoadValues(m_appName);
}

void cMainRecoleccion::LockScreen(QObject* ParentWindow)
{
    if (m_disabled)
        return;
    // A copy is called, so installing another hook while the screen is open does not destroy the
    // function that is running.
    const ScreenHook hook = lockScreenHook();
    if (!hook) {
        disableWithError(QStringLiteral("Error al intentar bloquear la pantalla ("), ErrNoCashLogic,
                         QStringLiteral("No hay una pantalla de bloqueo instalada"));
        return;
    }
    hook(*this, ParentWindow);
}

void cMainRecoleccion::Configure(QObject* ParentWindow)
{
    if (m_disabled)
        return;
    const QString opening = QStringLiteral("Error al intentar cargar la configuración de la recolección parcial (");
    gatekeep::User* user = m_cash ? m_cash->CurrentUser() : nullptr;
    if (!user) {
        disableWithError(opening, ErrNoCashLogic, QStringLiteral("No hay un usuario en sesión"));
        return;
    }
    // A refused right just ends the call; unlike a missing user, it does not disable the
    // collection.
    if (!user->CheckItem(QString::fromLatin1(RightConfigure), true, true,
                         QStringLiteral("Debe contar con los permisos necesarios para configurar la recolección "
                                        "parcial.")))
        return;
    const ScreenHook hook = configScreenHook();
    if (!hook) {
        disableWithError(opening, ErrNoCashLogic, QStringLiteral("No hay un cuadro de configuración instalado"));
        return;
    }
    hook(*this, ParentWindow);
    // Read again once the dialog has closed, so the next evaluation uses the stored amounts and
    // not whatever the dialog left in the members.
    m_amounts.LoadValues(m_appName);
}

bool cMainRecoleccion::EvadirEgreso()
{
    // With the collection off there is no withdrawal to skip, so the answer is yes without asking
    // for the right.
    if (m_disabled)
        return true;
    gatekeep::User* user = m_cash ? m_cash->CurrentUser() : nullptr;
    if (!user) {
        disableWithError(QStringLiteral("Error al intentar realizar la evación del egreso de la recolección parcial ("),
                         ErrNoCashLogic, QStringLiteral("No hay un usuario en sesión"));
        return false;
    }
    return user->CheckItem(QString::fromLatin1(RightSkip), true, true,
                           QStringLiteral("Debe contar con los permisos necesarios para evadir la recolección "
                                          "parcial."));
}

// Only reads, and leaves disabling to the caller. The two error arguments are written only when
// nothing is returned.
std::optional<cMainRecoleccion::Figures> cMainRecoleccion::readFigures(int& errorNumber, QString& errorText)
{
    if (!m_cash) {
        errorNumber = ErrNoCashLogic;
        errorText = QStringLiteral("No se ha proporcionado la lógica de efectivo");
        return std::nullopt;
    }
    entities::Corte* cut = m_cash->CorteActual();
    if (!cut) {
        errorNumber = cashrules::ErrNoCut;
        errorText = QStringLiteral("No hay un corte de caja abierto");
        return std::nullopt;
    }
    const qint64 cutKey = cut->keyValue();
    const qint64 registerKey = cashrules::LBEfectivo::registerOf(*cut);
    const std::optional<Currency> deduction = m_cash->DeduccionCorte(cutKey, registerKey);
    // The balance is asked for only after the deduction succeeded, so LastErrCode and
    // LastErrDescrip below belong to the call that failed.
    const std::optional<Currency> balance = deduction ? m_cash->SaldoCaja(registerKey, 1, 0) : std::nullopt;
    if (!balance) {
        errorNumber = m_cash->LastErrCode;
        errorText = m_cash->LastErrDescrip;
        return std::nullopt;
    }
    return Figures{*balance, *deduction};
}

// The cash held is the balance less the deduction of the cut: 2000 less 500 gives 1500. Any
// failure, overflow included, disables the collection and is shown under the caller's opening.
std::optional<Currency> cMainRecoleccion::readDrawer(const QString& opening)
{
    int number = 0;
    QString text;
    const std::optional<Figures> figures = readFigures(number, text);
    if (!figures) {
        disableWithError(opening, number, text);
        return std::nullopt;
    }
    m_figures = *figures;
    const std::optional<Currency> held = Currency::checkedSub(m_figures.balance, m_figures.deduction);
    if (!held)
        disableWithError(opening, cashrules::ErrAmount, QStringLiteral("Desbordamiento"));
    return held;
}

// Returns null after a failure and also when no withdrawal was made, an empty movement when the
// feature is switched off, and otherwise the movement that was recorded. The caller owns the
// result.
std::unique_ptr<entities::MovCaja> cMainRecoleccion::EvaluarSaldos(QObject* ParentWindow)
{
    const QString opening = QStringLiteral("Error al evaluar los saldos de la sesión activa (");
    // Drops a movement left by an earlier call, so that it cannot be returned as the result of
    // this evaluation.
    m_document.reset();
    Failure failure;
    // The switch is read at each evaluation, so a change in GlobalVar takes effect without another
    // SetObjects.
    const std::optional<qint64> enabled = wholeNumber(
        OpenRecordset(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"),
                      {QStringLiteral("gvar_HabilitarCashdrop")}),
        failure);
    if (!enabled) {
        disableWithError(opening, failure.number, failure.text);
        return nullptr;
    }
    // Any value that does not round to 0 means on, negative ones included.
    if (*enabled == 0)
        return std::make_unique<entities::MovCaja>();

    const std::optional<Currency> held = readDrawer(opening);
    if (!held)
        return nullptr;
    // The alarm amount itself already locks: with an alarm of 5000, a drawer holding 5000 locks
    // and one holding 4999.99 does not. The hook must return only when its screen is finished,
    // because m_document is taken right after.
    if (*held >= m_amounts.lvar_MontoDeAlarma)
        LockScreen(ParentWindow);
    std::unique_ptr<entities::MovCaja> document = std::move(m_document);
    m_figures = {};
    return document;
}

// True tells the screen it may close, not that a movement was recorded; false means the attempt
// failed and the error was shown.
bool cMainRecoleccion::GenerarEgreso()
{
    const QString opening = QStringLiteral("Error al intentar realizar el egreso de la recolección parcial (");
    // Cleared so that an error left by an earlier operation is not taken for one of this attempt.
    if (m_cash) {
        m_cash->LastErrCode = 0;
        m_cash->LastErrDescrip.clear();
    }
    if (m_disabled)
        return true;

    // The drawer as it is now: another terminal may have collected since
    // the evaluation read it.
    const std::optional<Currency> held = readDrawer(opening);
    if (!held)
        return false;
    // Only the excess over the minimum is collected: with 6500 held and a minimum of 1500, the
    // withdrawal is 5000.
    const std::optional<Currency> amount = Currency::checkedSub(*held, m_amounts.lvar_MontoMinimo);
    if (!amount) {
        disableWithError(opening, cashrules::ErrAmount, QStringLiteral("Desbordamiento"));
        return false;
    }
    // Nothing to collect (the alarm set below the minimum, or collected
    // meanwhile): nothing is recorded and the screen may close.
    if (*amount <= Currency())
        return true;

    if (!m_functions)
        m_functions = std::make_unique<vqlbn::vqLBN>();
    // m_cash needs no test here, since readDrawer gives an amount only when it is set.
    db::Connection* cnn = m_cash->ADOCnn();
    if (!cnn) {
        disableWithError(opening, cashrules::ErrNoConnection, QStringLiteral("No hay conexión con la base de datos"));
        return false;
    }
    // Declared outside the block so the movement outlives the transaction object, which is gone
    // before an error box below waits for the user.
    std::unique_ptr<entities::MovCaja> document;
    {
        db::Transaction tx(*cnn);
        qint64 newKey = 0;
        if (tx.ok())
            document = m_cash->EgresoRecoleccion(m_cash->CorteActual(), m_functions->NewReference(),
                                                 QString::fromUtf8(Concept), m_currency, *amount, m_category, 0,
                                                 true, newKey, m_amounts.lvar_MontoMinimo);
        else {
            // Copied to m_cash because the message below takes its number and text from there,
            // whichever step failed.
            m_cash->LastErrCode = cnn->lastErrorNumber();
            m_cash->LastErrDescrip = cnn->lastErrorText();
        }
        if (document) {
            // The signal is tied to the commit, so listeners do not hear of a movement that was
            // not kept. The guarded pointer covers this object being destroyed before the callback
            // runs.
            QPointer<cMainRecoleccion> self(this);
            tx.afterCommit([self, newKey] {
                if (self)
                    emit self->EgresoGenerado(newKey);
            });
            if (!tx.commit()) {
                m_cash->LastErrCode = cnn->lastErrorNumber();
                m_cash->LastErrDescrip = cnn->lastErrorText();
                // Dropping the movement sends a failed commit down the same error path as a failed
                // withdrawal.
                document.reset();
            }
        }
    }
    // Shown without raising m_disabled, so the user can try the withdrawal again.
    if (!document) {
        showCritical(QStringLiteral("Error al generar el egreso por recolección parcial (")
                     + QString::number(m_cash->LastErrCode) + QStringLiteral(" - ") + m_cash->LastErrDescrip
                     + QStringLiteral(")."));
        return false;
    }
    // Kept for EvaluarSaldos, which picks it up when the lock screen returns.
    m_document = std::move(document);
    return true;
}

} // namespace cashdrop

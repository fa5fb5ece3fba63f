/*
 * Loads the program-wide sale settings at log-in and hands them to the business rules and the cash
 * logic. Values travel from the application or workstation store through Reader, which yields
 * nothing when its store is absent, then through a checked conversion; assign writes only what
 * survived, so a failed step keeps the earlier value. Settings is the shared state: values needed
 * by several objects are stored there first and copied on, so those copies must follow their
 * reads. The return series comes last and is loaded by a method that can also be called on its
 * own.
 */
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/ParseDecimal.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/folios/FolioService.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "libs/rulecore/cActions.h"

#include <cmath>
#include <limits>

namespace pos {

namespace settingtext {

// Accepts True or False in any case, or a finite number where anything but 0 is true: "-1" gives
// true and "0" false. An empty or unreadable text gives nothing rather than false, so assign
// leaves the setting alone.
std::optional<bool> toBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number != 0.0;
}

namespace {
template <typename T>
std::optional<T> rounded(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // half to even
    if (r < static_cast<double>(std::numeric_limits<T>::min())
        || r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}
} // namespace

// Keeps to 16 bits although it returns an int: 40000 gives nothing, and 2.5 gives 2.
std::optional<int> toInteger(double value)
{
    const auto r = rounded<qint16>(value);
    return r ? std::optional<int>(*r) : std::nullopt;
}

// Keeps to 32 bits although it returns a qint64, so a key of 3000000000 gives nothing.
std::optional<qint64> toLong(double value)
{
    const auto r = rounded<qint32>(value);
    return r ? std::optional<qint64>(*r) : std::nullopt;
}

} // namespace settingtext

namespace {

const QString kApplication = QString::fromLatin1(settings::kSuiteApplication);

QString fiscalReturnSeriesText(const QString& code)
{
    return QStringLiteral("La serie para devoluciones no puede ser fiscal. Posteriormente usted podrá generar un "
                          "comprobante fiscal por devoluciones desde la herramienta de facturación global. Por favor "
                          "seleccione otra serie diferente a '")
        + code + QStringLiteral("'.");
}

// The workstation settings of LoadVars, read the one way the step says.
class Reader
{
public:
    Reader(settings::AppVars* app, settings::NodeVars* node) : m_app(app), m_node(node) {}

    std::optional<QString> node(const QString& key, const QString& defaultValue,
                                const QString& section = QStringLiteral("NodeVars")) const
    {
        if (!m_node)
            return std::nullopt;
        return m_node->Get(kApplication, section, key, defaultValue);
    }
    // The leading number of the workstation text ("" and "abc" give 0).
    std::optional<double> nodeNumber(const QString& key, const QString& defaultValue,
                                     const QString& section = QStringLiteral("NodeVars")) const
    {
        if (!m_node)
            return std::nullopt;
        return m_node->GetNumber(kApplication, section, key, leading(defaultValue));
    }
    std::optional<bool> nodeBoolean(const QString& key, const QString& defaultValue) const
    {
        // Goes through the text because toBoolean also accepts the words True and False, which a
        // numeric read would lose.
        const auto text = node(key, defaultValue);
        return text ? settingtext::toBoolean(*text) : std::nullopt;
    }
    std::optional<double> appNumber(const QString& key, double defaultValue) const
    {
        if (!m_app)
            return std::nullopt;
        return m_app->GetNumber(key, defaultValue);
    }
    std::optional<QString> appText(const QString& key, const QString& defaultValue) const
    {
        if (!m_app)
            return std::nullopt;
        return m_app->GetText(key, defaultValue);
    }
    std::optional<bool> appBooleanText(const QString& key, const QString& defaultValue) const
    {
        const auto text = appText(key, defaultValue);
        return text ? settingtext::toBoolean(*text) : std::nullopt;
    }

    static double leading(const QString& text)
    {
        // The default texts are plain numbers.
        return text.trimmed().toDouble();
    }

private:
    settings::AppVars* m_app;
    settings::NodeVars* m_node;
};

// An empty value leaves the target as it was, which is how a setting survives a failed read.
template <typename T, typename U>
void assign(T& target, const std::optional<U>& value)
{
    if (value)
        target = static_cast<T>(*value);
}

std::optional<int> integer(const std::optional<double>& v)
{
    return v ? settingtext::toInteger(*v) : std::nullopt;
}

std::optional<qint64> longValue(const std::optional<double>& v)
{
    return v ? settingtext::toLong(*v) : std::nullopt;
}

} // namespace

// The rules object is a child of this one, so Qt deletes it with its parent and the destructor
// needs no code for it. Its order signal is relayed to this object's own handler.
cAppLogic::cAppLogic(QObject* parent) : QObject(parent), m_rules(new rulecore::cActions(this))
{
    m_rules->setObjectName(QStringLiteral("TlvnBLogic"));
    connect(m_rules, &rulecore::cActions::AlCrearOrden, this, &cAppLogic::AlCrearOrden);
}

cAppLogic::~cAppLogic() = default;

QObject* cAppLogic::tlvnBLogicObject() const
{
    return m_rules;
}

void cAppLogic::clearError()
{
    LastErrCode = 0;
    LastErrDescrip.clear();
}

bool cAppLogic::LoadVars()
{
    return loadVars(VarsOptions{});
}

bool cAppLogic::loadVars(const VarsOptions& options)
{
    clearError();
    const Reader read(m_objects.AppVars, m_objects.NodeVars);
    SaleSettings& s = Settings;

    // The default ticket series. A key that is no number, or none a series
    // can have, loads no series and asks for one.
    if (m_objects.NodeVars) {
        const auto key = longValue(read.nodeNumber(QStringLiteral("QJCT113"), QStringLiteral("0"))).value_or(0);
        std::optional<folios::Series> series;
        // This code and cause stand only when there is no connection; with one, the folio
        // service's own error replaces them.
        int code = folios::ErrNoSeries;
        QString cause = QStringLiteral("No hay conexión con la base de datos.");
        if (m_objects.DataAccess) {
            folios::FolioService folios(*m_objects.DataAccess);
            series = folios.series(key);
            code = folios.lastErr;
            cause = folios.lastErrDescrip;
        }
        if (series) {
            s.gTicketSeries = series->serie;
            s.gTicketSeriesKey = series->key;
        } else {
            // Recorded before the callback runs, so the callback can read the cause; loading goes
            // on once it returns.
            LastErrCode = code;
            LastErrDescrip = QStringLiteral("No se pudo cargar la serie de predeterminada de tickets.") + cause;
            if (m_objects.ValidarSerieTickets)
                m_objects.ValidarSerieTickets();
        }
    }

    assign(s.gDefaultCurrency, longValue(read.appNumber(QStringLiteral("QJCA013"), 0)));
    assign(s.gPaymentCategory, longValue(read.appNumber(QStringLiteral("QJCA026"), 0)));
    assign(s.gRefundCategory, longValue(read.nodeNumber(QStringLiteral("QJCT115"), QStringLiteral("0"))));
    // Money on screen shows cents, whatever decimals the mask asks for.
    if (const std::optional<QString> mask = read.appText(QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#")))
        s.gMoneyFormat = moneyMaskWithCents(*mask);
    assign(s.gMoneyDecimals, integer(read.appNumber(QStringLiteral("QJCA001"), 2)));
    const std::optional<int> quantityDecimals = integer(read.appNumber(QStringLiteral("QJCA002"), 2));
    (void)quantityDecimals; // for the stock and catalogue objects, which this program does not hold

    m_rules->DecPreMontos = s.gMoneyDecimals;

    // Copies the currency, format and decimals set above, so this block has to stay below their
    // reads. When one of those reads failed, the earlier value is handed over.
    if (cashrules::LBEfectivo* cash = m_objects.LBEfectivo) {
        cashrules::CashOptions& o = cash->Options;
        // The position in this list is the index in the options, so QJCA016 fills switches[2];
        // putting the keys in numeric order would mix up the switches.
        const char* const switches[] = {"QJCA008", "QJCA009", "QJCA016", "QJCA010", "QJCA011", "QJCA012"};
        for (int i = 0; i < 6; ++i)
            assign(o.switches[i], read.appBooleanText(QString::fromLatin1(switches[i]), QStringLiteral("True")));
        o.moneyDecimals = s.gMoneyDecimals;
        assign(o.dateFormat, read.appText(QStringLiteral("QJCA004"), QStringLiteral("dd/mm/yyyy")));
        o.moneyFormat = s.gMoneyFormat;
        if (const auto v = read.appNumber(QStringLiteral("QJCA114"), 0))
            o.useSecondSwitch = *v != 0.0;
        o.defaultCurrency = s.gDefaultCurrency;
        o.enabled = true;
    }

    assign(s.gPercentMethod, integer(read.appNumber(QStringLiteral("QJCA021"), 1)));
    assign(s.gPromotionStock, integer(read.appNumber(QStringLiteral("QJCA091"), 0)));
    assign(s.gTicketLegend, read.appText(QStringLiteral("QJCA017"), QString()));
    m_rules->MetodoPorcentajes = s.gPercentMethod;

    // The smallest amount, as money holds it.
    if (const auto v = read.appNumber(QStringLiteral("QJCA000"), 0.01)) {
        if (const auto tolerance = Currency::checkedFromDouble(*v))
            s.gMoneyTolerance = *tolerance;
    }

    if (cashrules::LBEfectivo* cash = m_objects.LBEfectivo) {
        assign(cash->Options.paymentCategory, longValue(read.appNumber(QStringLiteral("QJCA026"), 0)));
        assign(cash->Options.secondCategory, longValue(read.appNumber(QStringLiteral("QJCA027"), 0)));
    }
    assign(s.gSaleStock, integer(read.appNumber(QStringLiteral("QJCA015"), 0)));

    m_rules->DecPreMontos = s.gMoneyDecimals;

    assign(s.gNoStockMoves, read.nodeBoolean(QStringLiteral("QJCT111"), QStringLiteral("0")));
    // Taken from the setting rather than from the read, so the rules and Settings agree even when
    // the text was unreadable.
    m_rules->VenderSinExistencias = s.gNoStockMoves;

    // The workstation's sale defaults: its key only; the sale operations load
    // the row (and its customer) when they need it.
    assign(s.gSaleDefaultsKey, longValue(read.nodeNumber(QStringLiteral("QJCT112"), QStringLiteral("0"))));

    // Unlike its neighbours, this key lives in the POSVAR section. Any number other than 0
    // switches it on, -1 included.
    if (const auto v = read.nodeNumber(QStringLiteral("PoleEnabled"), QStringLiteral("0"), QStringLiteral("POSVAR")))
        s.gPoleEnabled = *v != 0.0;
    if (const auto v = read.nodeNumber(QStringLiteral("QJCT116"), QStringLiteral("0")))
        m_rules->ImpuestoFrontera = *v != 0.0;

    assign(s.gProductionMode, longValue(read.nodeNumber(QStringLiteral("QJCT200"), QStringLiteral("0"))));
    // With no stored value the default "-1" converts to true, so this and the next switch start
    // on, while the two after them start off.
    assign(s.gOrderAfterOpen, read.nodeBoolean(QStringLiteral("QJCT201"), QStringLiteral("-1")));
    assign(s.gTicketAtOrder, read.nodeBoolean(QStringLiteral("QJCT202"), QStringLiteral("-1")));
    assign(s.gDeliveredByReference, read.nodeBoolean(QStringLiteral("QJCT203"), QStringLiteral("0")));
    assign(s.gNotesRequired, read.nodeBoolean(QStringLiteral("QJCT204"), QStringLiteral("0")));

    assign(m_rules->Categoria_ProcesoProduccion,
           longValue(read.nodeNumber(QStringLiteral("QJCT206"), QStringLiteral("0"))));

    // The default comes from the options, so a program that overrides LoadVars can choose another
    // one; "30" gives 30 seconds.
    assign(s.gRefreshSeconds,
           longValue(read.nodeNumber(QStringLiteral("ScrRefreshTime"), options.refreshDefault, QStringLiteral("Config"))));

    // False covers several cases: a missing object, a key out of range, an unknown series and a
    // fiscal one. For a fiscal series the user has already seen its warning when this message
    // appears.
    if (options.returnSeries && !CargarSerieDevoluciones(kApplication)) {
        ui::msgBox(nullptr,
                   QStringLiteral("No existe una serie para devoluciones. Por favor agregue una serie no fiscal desde "
                                  "el panel de control del BackOffice y asigne la serie desde la ventana de "
                                  "configuración del punto de venta."),
                   ui::Icon::Information);
    }
    return true;
}

// Writes Settings only after every check has passed, so a refusal leaves the return series loaded
// earlier in place. The key 0, used when nothing is stored, goes through the same lookup as any
// other.
bool cAppLogic::CargarSerieDevoluciones(const QString& application)
{
    if (!m_objects.NodeVars || !m_objects.DataAccess)
        return false;
    settings::NodeVars& node = *m_objects.NodeVars;
    const double number = node.GetNumber(application, QStringLiteral("NodeVars"), QStringLiteral("seriedev"), 0);
    const auto key = settingtext::toLong(number);
    if (!key)
        return false;
    folios::FolioService folios(*m_objects.DataAccess);
    const auto series = folios.series(*key);
    if (!series)
        return false;
    if (series->fiscal) {
        ui::msgBox(nullptr, fiscalReturnSeriesText(series->serie), ui::Icon::Warning);
        // Puts the key back to 0 so that the next load does not find the same fiscal series and
        // warn again.
        node.Set(application, QStringLiteral("NodeVars"), QStringLiteral("seriedev"), QStringLiteral("0"));
        return false;
    }
    Settings.gReturnSeries = series->serie;
    Settings.gReturnSeriesKey = series->key;
    return true;
}

} // namespace pos

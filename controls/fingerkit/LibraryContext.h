#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

namespace gatekeep { class UserManager; }
namespace settings { class NodeVars; }
namespace vqlbn { class vqLBN; }

namespace fingerkit {

// The values the touch controls of this library share, once per process:
// the money decimals every amount is rounded to, the percentage method of
// the discount conversions, the user manager the dialogs check rights with,
// the workstation settings store and the shared business functions. Every
// order-entry control writes the first three as it is set up, so the last
// one written wins for all of them.
//
// The settings store and the shared functions are made on first use and
// kept; a shared-functions object handed in is used instead, for as long as
// it lives (then a new own one is made on the next use).
class LibraryContext
{
public:
    static LibraryContext& instance();

    // 0 until an order-entry control sets it: amounts are then whole numbers.
    qint16 moneyDecimals() const { return m_moneyDecimals; }
    void setMoneyDecimals(qint16 decimals) { m_moneyDecimals = decimals; }

    qint16 percentageMethod() const { return m_percentageMethod; }
    void setPercentageMethod(qint16 method) { m_percentageMethod = method; }

    // nullptr when none was handed in or it has been destroyed since.
    gatekeep::UserManager* userManager() const;
    void setUserManager(gatekeep::UserManager* manager);

    settings::NodeVars& settings();
    vqlbn::vqLBN& sharedFunctions();
    void setSharedFunctions(vqlbn::vqLBN* functions);

    // Back to the values of a newly loaded library (tests start from here).
    void reset();

private:
    LibraryContext() = default;
    LibraryContext(const LibraryContext&) = delete;
    LibraryContext& operator=(const LibraryContext&) = delete;

    qint16 m_moneyDecimals = 0;
    qint16 m_percentageMethod = 0;
    QPointer<QObject> m_userManager;
    QPointer<settings::NodeVars> m_settings;
    QPointer<vqlbn::vqLBN> m_functions;
    QPointer<vqlbn::vqLBN> m_ownFunctions;
};

inline LibraryContext& context()
{
    return LibraryContext::instance();
}

} // namespace fingerkit

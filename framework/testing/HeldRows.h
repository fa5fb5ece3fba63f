#pragma once

#include "framework/testing/TestDatabase.h"

#include <chrono>
#include <future>
#include <thread>

namespace testing_support {

// Another terminal busy with the same rows: its own connection to the test
// database runs `sql` (a change) in a transaction of its own, keeps the rows
// it took for `hold` or until released, and then lets go without writing
// anything. Made once the rows are held (error() says why not when they could
// not be taken); done() and the destructor wait for the other terminal to let
// go, release() lets go at once.
class HeldRows
{
public:
    HeldRows(const TestDatabase& database, const QString& sql, std::chrono::milliseconds hold)
    {
        std::promise<QString> held;
        std::future<QString> heldNow = held.get_future();
        std::shared_future<void> released = m_release.get_future().share();
        m_terminal = std::thread([&database, sql, hold, held = std::move(held), released]() mutable {
            std::unique_ptr<db::Connection> other = database.openAnother();
            if (!other || !other->isOpen() || other->BeginTrans() != 1 || !other->Execute(sql)) {
                held.set_value(other ? other->lastErrorText() : QStringLiteral("sin conexión"));
                return;
            }
            held.set_value(QString());
            released.wait_for(hold);
            other->RollbackTrans();
        });
        m_error = heldNow.get();
    }
    ~HeldRows() { release(); }

    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;

    const QString& error() const { return m_error; }
    void done()
    {
        if (m_terminal.joinable())
            m_terminal.join();
    }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
        done();
    }

private:
    std::promise<void> m_release;
    bool m_released = false;
    std::thread m_terminal;
    QString m_error;
};

} // namespace testing_support

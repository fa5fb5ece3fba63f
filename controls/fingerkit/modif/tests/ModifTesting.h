#pragma once

#include "controls/fingerkit/LibraryContext.h"
#include "framework/core/Currency.h"

#include <gtest/gtest.h>

namespace fingerkit::modif::testing {

inline Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// The library's shared values fresh for each test, with amounts in cents.
class TwoDecimalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LibraryContext::instance().reset();
        LibraryContext::instance().setMoneyDecimals(2);
    }
    void TearDown() override { LibraryContext::instance().reset(); }
};

} // namespace fingerkit::modif::testing

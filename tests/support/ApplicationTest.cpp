/*
 * Keeps one application object alive from a suite's set-up to its tear-down, shared by the suite's
 * tests.
 */
#include "support/ApplicationTest.h"

#include "toolkit/Application.h"

#include <memory>

namespace testsupport {

namespace {
std::unique_ptr<TApplication> g_application;
}

void OneApplicationTest::SetUpTestSuite()
{
    g_application = std::make_unique<TApplication>();
}

void OneApplicationTest::TearDownTestSuite()
{
    g_application.reset();
}

} // namespace testsupport

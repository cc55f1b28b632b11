// Every executor call a unit test makes is followed by the check of the
// editor's rules; a broken one fails the test that made the call.
#include <gtest/gtest.h>

#include "app/editor_invariants.h"

namespace lumaret::testing {
namespace {

void fail_test(const Editor&, std::int32_t code, const char* rule) {
    ADD_FAILURE() << "action " << code << " broke a rule: " << rule;
}

const bool reported_to_tests = (set_broken_rule_report(&fail_test), true);

}  // namespace
}  // namespace lumaret::testing

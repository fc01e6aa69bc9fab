// The rules of the consistency check by name: the code a finding carries (LinkError::code),
// which selects its message and its rule text.
#pragma once

#include <cstdint>

namespace Finding {
// Gives names to the rule numbers that findings carry. Each number is an index into the two text
// tables of LinkError, so renumbering a constant without moving its table entries would show the
// texts of another rule. A code above 46 needs both tables and LINK_ERROR_CODES extended. The
// numbers left out here, such as 4 and 8 to 12, still have table entries.
constexpr int16_t conditionalWithSeveralInputs = 1;
constexpr int16_t conditionalWithoutOutputs = 2;
constexpr int16_t conditionalToConditional = 3;
constexpr int16_t primaryGoesOnAfterSatisfaction = 5;
constexpr int16_t isolatedWorkflow = 6;
constexpr int16_t isolatedConditional = 7;
// LinkError::rank() also tests for this code, to sort such findings behind the rest.
constexpr int16_t linkUnreached = 13;
constexpr int16_t initiatedTwice = 15;
constexpr int16_t processWithoutName = 18;
constexpr int16_t workflowWithoutRoles = 19;
constexpr int16_t conditionMissing = 20;
constexpr int16_t initiateOfActivatedWorkflow = 25;
constexpr int16_t workflowWithoutName = 26;
constexpr int16_t workflowNameNotUnique = 27;
constexpr int16_t exceptionTakesNoAct = 29;
constexpr int16_t timeLongerThanEntered = 30;
constexpr int16_t valueAboveEntered = 31;
constexpr int16_t returnNotFromSatisfied = 33;
constexpr int16_t onlyExceptionLinksAllowed = 34;
constexpr int16_t startedImproperly = 35;
constexpr int16_t returnTakesNoValidAct = 36;
constexpr int16_t redundantAfterReturn = 38;
constexpr int16_t linkBeforeStartingAct = 39;
constexpr int16_t timeDiffersFromEntered = 40;
constexpr int16_t valueDiffersFromEntered = 41;
constexpr int16_t enteredBeforeStart = 42;
constexpr int16_t endsAfterPrimary = 43;
constexpr int16_t linkOfIsolated = 44;
constexpr int16_t negotiationTimeAboveCompletion = 45;
constexpr int16_t negotiationValueAboveCompletion = 46;
} // namespace Finding

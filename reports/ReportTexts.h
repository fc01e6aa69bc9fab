// String-table numbers of the printing, report and export texts (loadText gives them).
#pragma once

#include <cstdint>

namespace reporttext {

// The three strings must be passed in the order the format names them.
constexpr uint16_t PRINTING_JOB = 2050;  // "Printing %s on the %s on %s"
// The page number comes first here, before the three strings, so the argument list of PRINTING_JOB
// does not fit this format.
constexpr uint16_t PRINTING_PAGE = 2051; // "Printing Page %d of %s on the %s on %s"
constexpr uint16_t UNABLE_TO_CREATE = 4004;
constexpr uint16_t OUT_OF_MEMORY = 4010;
constexpr uint16_t COMPLETION = 4108;
constexpr uint16_t PER_DAY = 4602;
constexpr uint16_t PER_HOUR = 4603;
constexpr uint16_t CANCEL = 7070;
constexpr uint16_t ABORT_TITLE = 7071;
constexpr uint16_t PRINT_CAPTION = 8010;
// The format begins with a blank, so the result can be appended directly to other text.
constexpr uint16_t PAGE_NUMBER = 8011; // " Page %d"
constexpr uint16_t BLANK = 8012;
constexpr uint16_t INCONSISTENT_MAP = 9905;

// The tables.
constexpr uint16_t PHASE_FIRST = 1810; // Preparation, Negotiation, Min. Performance, Acceptance
// PHASE_FIRST covers four consecutive numbers, 1810 to 1813, so Acceptance is 1810 + 3 = 1813.
// This text takes the next number, which leaves no room for a fifth phase.
constexpr uint16_t ADDITIONAL = 1814;
constexpr uint16_t TOTAL = 1815;
constexpr uint16_t PROCESS_TOTAL = 1816;
constexpr uint16_t COMPUTED = 1817;
constexpr uint16_t TABLE_TITLE = 1820;
// The five column heads are numbered from left to right, but TTYCOST::writeHeading names each one
// itself, so renumbering them does not reorder the columns.
constexpr uint16_t HEAD_WORKFLOW = 1821;
constexpr uint16_t HEAD_VALUE = 1822;
constexpr uint16_t HEAD_PER = 1823;
constexpr uint16_t HEAD_CYCLE_TIME = 1824;
constexpr uint16_t HEAD_TOTAL_VALUE = 1825;
constexpr uint16_t TITLE_COMPREHENSIVE = 1830;
constexpr uint16_t TITLE_CYCLE_TIME = 1831;
constexpr uint16_t TITLE_VALUE = 1832;
constexpr uint16_t FORMAT_NUMBER = 1520;
constexpr uint16_t FORMAT_THOUSANDS = 1521;
constexpr uint16_t FORMAT_TIME = 1522;
constexpr uint16_t COLON = 1079;

// The summary.
constexpr uint16_t CUSTOMER = 5001;
constexpr uint16_t PERFORMER = 5002;
constexpr uint16_t NOTES = 5003;
constexpr uint16_t CONDITIONS = 5004;
// Singular and plural are separate texts for days, hours and minutes, so the code that loads them
// has to choose by the count.
constexpr uint16_t DAY = 5007;
constexpr uint16_t DAYS = 5008;
constexpr uint16_t HOUR = 5009;
constexpr uint16_t HOURS = 5010;
constexpr uint16_t MINUTE = 5011;
constexpr uint16_t MINUTES = 5012;
constexpr uint16_t LINK_LINE = 5013;
constexpr uint16_t LINK_KIND_WORKFLOW = 5014;
constexpr uint16_t LINK_KIND_CONDITIONAL = 5015;
constexpr uint16_t LINK_KIND_COMPONENT = 5016;
constexpr uint16_t LINKS = 5017;
constexpr uint16_t LINK_TO_CONDITIONAL = 5019;
constexpr uint16_t CONDITION_LINE = 5020;
constexpr uint16_t CONDITION_TO_CONDITIONAL = 5021;
constexpr uint16_t BUSINESS_PROCESS = 5036;
constexpr uint16_t MAP_AUTHOR = 5037;
constexpr uint16_t CYCLE_TIMES_AND_VALUES = 5054;
constexpr uint16_t COMPUTED_CYCLE_TIME = 5064;
constexpr uint16_t COMPUTED_VALUE = 5065;
constexpr uint16_t WORKFLOW_TYPE = 5066;
constexpr uint16_t REQUEST = 5068;
constexpr uint16_t OFFER = 5069;

} // namespace reporttext

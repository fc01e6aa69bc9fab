#include "model/ModelText.h"

#include <map>

// Until the program's string table is compiled in, the model's own texts live here.
namespace {
const std::map<int16_t, const char*>& texts() {
    static const std::map<int16_t, const char*> table{
        {2010, "Preparation"},
        {2011, "Negotiation"},
        {2012, "Performance"},
        {2013, "Acceptance"},
        {2014, "Satisfied"},
        {2015, "Negotiation (countered)"},
        {2016, "Canceled"},
        {2017, "Declined"},
        {2018, "Revoked"},
        {2021, "S:Activate"},
        {2022, "C:Initiate"},
        {2023, "C:Request"},
        {2024, "P:Agree"},
        {2025, "P:Counteroffer"},
        {2026, "P:Report Completion"},
        {2027, "P:Decline"},
        {2028, "C:Declare Satisfaction"},
        {2029, "C:Cancel"},
        {2030, "P:Revoke"},
        {2031, "C:Decline To Accept"},
        {2032, "C:Agree To Counteroffer"},
        {2033, "C:Counter"},
        {2034, "C:Decline Counteroffer"},
        {2035, "C:Comment"},
        {2036, "P:Comment"},
        {2100, "Preparation"},
        {2101, "Negotiation"},
        {2102, "Performance"},
        {2103, "Acceptance"},
        {2104, "Satisfied"},
        {2105, "Negotiation (countered)"},
        {2106, "Canceled"},
        {2107, "Declined"},
        {2108, "Revoked"},
        {2121, "S:Activate"},
        {2122, "P:Initiate"},
        {2123, "P:Offer"},
        {2124, "C:Agree To Offer"},
        {2125, "C:Counter"},
        {2126, "P:Report Completion"},
        {2127, "C:Decline Offer"},
        {2128, "C:Declare Satisfaction"},
        {2129, "C:Cancel"},
        {2130, "P:Revoke"},
        {2131, "C:Decline To Accept"},
        {2132, "P:Agree To Counter"},
        {2133, "P:CounterOffer"},
        {2134, "P:Decline Counter"},
        {2135, "C:Comment"},
        {2136, "P:Comment"},
        {4071, "Text"},
        {4080, "Conditional Link"},
        {4601, "Fixed Value"},
        {4602, "Per Day"},
        {4603, "Per Hour"},
        {7095, ":"},
    };
    return table;
}
} // namespace

VString modelText(int16_t id) {
    auto it = texts().find(id);
    return VString(it == texts().end() ? "" : it->second);
}

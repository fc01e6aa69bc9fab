// The one program-wide settings record: options read at start, defaults for new maps and
// workflows, page setup and the length of the working day.
#pragma once

#include <cstdint>

struct AppSettingsRecord {
    int16_t onScreen{1};
    int16_t ShowCustPerf{1};
    int16_t ShowQuads{1};
    int16_t ShowTotal{1};
    int16_t ShowFormLabel{1};
    int16_t WorkflowTitle{1};
    int16_t WorkflowValueDisplay{0};
    int16_t StatusBar{1};
    int16_t UseCurrency{1};
    int16_t Border{0};
    int16_t Header{1};
    int16_t Footer{1};
    int16_t PageBreaks{1};
    int16_t KeepTools{0};
    int16_t InputCompletion{1};
    int16_t linkKind{0};
    int16_t WorkflowType{0};
    int16_t IconBar{1};
    float TopMargin{0.5f};
    float LeftMargin{0.5f};
    float BottomMargin{0.5f};
    float RightMargin{0.5f};
    int16_t AppRect[4]{10, 10, 590, 433};
    int16_t IconBarRect[4]{0, 0, 0, 0};
    int16_t AppMaximized{1};
    int16_t IconBarRes{0};
    char IconBarSet[80]{};
    int16_t newMapCounter{1};
    uint16_t HoursPerDay{8};
};

extern AppSettingsRecord AppSettings;

// The working-day length that arithmetic may divide by: a setting below 1 counts as 1.
inline uint16_t workingDayHours() {
    return AppSettings.HoursPerDay < 1 ? uint16_t(1) : AppSettings.HoursPerDay;
}

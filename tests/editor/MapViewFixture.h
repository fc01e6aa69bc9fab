// Shared parts of the map window's tests: the offscreen screen with a main window, the
// settings and catalogs at their start values, message boxes answered by script, and maps
// built in code.
#pragma once

#include "editor/MapView.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/MessageBoxService.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VMdiView.h"
#include "platform/win/Printing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every box shown, answered with its default button.
class RecordedBoxes : public MessageBoxService {
public:
    int show(HANDLE, const char* text, const char*, UINT flags) override {
        texts.push_back(text ? text : "");
        return defaultAnswer(flags);
    }
    std::vector<std::string> texts;
};

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        AppSettings = AppSettingsRecord();
        initActStateTables();
        buildActStateCatalogs();
        previousBoxes = setMessageBoxService(&boxes);
        // No printer: the page comes from the printer service's defaults.
        printing::setAvailabilityForTesting(printing::Availability::None);
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->show();
        guitest::pump();
        // The main window opens a new map of its own: the tests start without any.
        for (VMdiView* first : app->client()->children())
            delete first;
        model->openMaps.removeAll();
        guitest::pump();
    }
    void TearDown() override {
        for (MapView* v : views)
            delete v;
        views.clear();
        guitest::pump();
        app.reset();
        model.reset();
        guitest::pump();
        setMessageBoxService(previousBoxes);
        printing::setAvailabilityForTesting(printing::Availability::System);
        freeActStateCatalogs();
        AppSettings = AppSettingsRecord();
    }

    // A map window on the map, its messages pumped; the fixture deletes it.
    MapView* open(WfBusProcess* process) {
        auto* v = new MapView(app.get(), process);
        views.push_back(v);
        guitest::pump();
        return v;
    }
    void close(MapView* v) {
        std::erase(views, v);
        delete v;
        guitest::pump();
    }

    // An empty map: no components, not even a Primary Workflow.
    static WfBusProcess* emptyMap(const char* name = "Empty") {
        auto* p = new WfBusProcess();
        p->processName.puts(name);
        p->recalcNeeded = 0;
        return p;
    }
    static WfWorkflow* addWorkflow(WfBusProcess* p, const char* name, int16_t x, int16_t y) {
        auto* w = new WfWorkflow(name, p);
        w->location.set(x, y);
        p->addComponent(w);
        return w;
    }

    RecordedBoxes boxes;
    MessageBoxService* previousBoxes{nullptr};
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
    std::vector<MapView*> views;
};

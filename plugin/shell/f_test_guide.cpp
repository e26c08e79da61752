/*
 * Builds the modal test-guide window. It owns three controls: the toolbar, the content pane and
 * the identity entry. At load it adds the result grid and help viewer by name, and on demand the
 * driver control, all in the same way. Toolbar clicks, grid readings and driver errors are turned
 * into the test's On* callbacks. InitGuide must follow Load and come before Show, because it
 * relies on the grid and viewer that Form_Load adds. During a run, running_ and the result's
 * status decide which buttons SetButtonStates enables, and only EndRun clears running_. Callbacks
 * run from a copy while the window is held alive, since a handler may unload the window or replace
 * the callback.
 */
#include "plugin/shell/f_test_guide.h"

#include <algorithm>

#include "host/error_service.h"
#include "host/host_application.h"
#include "host/translate_text.h"
#include "platform/ui/grid.h"
#include "platform/ui/metrics.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/picture.h"
#include "platform/values/pass_over.h"
#include "plugin/shell/mti_data.h"
#include "plugin/config/spo2_simulation_config.h"
#include "plugin/shell/html_help_interface.h"
#include "plugin/shell/identity_pane_flag.h"
#include "plugin/shell/result_view_interface.h"
#include "plugin/shell/test_kind.h"
#include "plugin/shell/utilities.h"

namespace plugin {

namespace {

// The one translation section used for every TranslateText call in this window.
constexpr const char* kSection = "Pelmo2";

// Converted to twips with TwipsPerPixelX in SizeToContents; at 15 twips per pixel this is 60
// twips.
constexpr int32_t kGridFramePixels = 4;

// The first grid among a page's controls, or nullptr.
const plat::ui::Grid* FirstGrid(const plat::ui::ControlHost& page) {
    // Controls are scanned in host order and the first that casts to Grid is returned, so any
    // later grid on the page is never measured.
    for (const auto& control : page.Controls())
        if (const auto* grid = dynamic_cast<const plat::ui::Grid*>(control.get())) return grid;
    return nullptr;
}

// The window's own control object of that name as a shared pointer.
std::shared_ptr<plat::ui::ObjectControl> SharedObjectControl(plat::ui::ControlHost& host, std::string_view name) {
    // Null when the control under that name is not an ObjectControl, since dynamic_pointer_cast
    // yields null on a failed cast.
    return std::dynamic_pointer_cast<plat::ui::ObjectControl>(host.Controls().Shared(name));
}

}  // namespace

// The three owned controls must exist before AddObject registers them, and the member declaration
// order guarantees this: toolbar_, contents_ and mtiData_ are declared, and so initialised, before
// the three ObjectControl references.
FTestGuide::FTestGuide()
    : Form("FTestGuide"),
      toolbar_(std::make_shared<host::XTgToolbar>()),
      contents_(std::make_shared<host::XTgContentPane>()),
      mtiData_(std::make_shared<XMTIData>()),
      xtbToolbar(AddObject("xtbToolbar", toolbar_)),
      xcpContents(AddObject("xcpContents", contents_)),
      xmdMtiData(AddObject("xmdMtiData", mtiData_)) {
    SetCaption("Test guide");
    // These are design sizes in twips. Form_Resize later lays the controls out from the real inner
    // size, and SizeToContents may widen the window.
    SetInnerSize(8820, 5535);
    xtbToolbar.Move(0, 4950, 8880, host::XTgToolbar::kDesignHeight);
    xcpContents.Move(0, 0, 8895, 4935);
    xmdMtiData.Move(960, 240, 4575, 3015);
    xtbToolbar.SetTabIndex(0);
    xcpContents.SetTabIndex(1);

    // Form events and the toolbar's events all go to the private handlers below. A click arrives
    // as its toolbar id plus the alternate-click flag.
    OnLoad = [this] { Form_Load(); };
    OnResize = [this] { Form_Resize(); };
    OnQueryUnload = [this](bool& cancel, plat::ui::UnloadMode mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](bool&) { Form_Unload(); };
    toolbar_->OnButtonClick = [this](int32_t id, bool flag) { ButtonClicked(id, flag); };
    toolbar_->OnStandardChanged = [this] { StandardChanged(); };
}

FTestGuide::~FTestGuide() = default;

// ---- Operations ----------------------------------------------------------

std::shared_ptr<drv::IXVTIControl> FTestGuide::VTIControl() const {
    // Null both when no driver control is present and when its object is not an IXVTIControl.
    return mVTIControl ? mVTIControl->ObjectAs<drv::IXVTIControl>() : nullptr;
}

std::shared_ptr<IResultView> FTestGuide::ResultView() const {
    return xrvResult ? xrvResult->ObjectAs<IResultView>() : nullptr;
}

std::shared_ptr<IHtmlHelp> FTestGuide::HtmlHelp() const {
    return xhhHtmlHelp ? xhhHtmlHelp->ObjectAs<IHtmlHelp>() : nullptr;
}

void FTestGuide::UpdateToolBar() {
    ShowResultStatus();
    // With true this is the idle layout: Start, Next and the reserved button are on, Abort is off
    // and Stop is off.
    SetButtonStates(true);
}

void FTestGuide::CreateVTI() {
    plat::PassOver([&] {
        // GetOrAddVTIControl may hand back an existing control. OnObjectEvent is assigned, not
        // added to, so calling this twice still leaves one handler.
        mVTIControl = GetOrAddVTIControl(*this);
        mVTIControl->SetVisible(false);  // the driver draws nothing
        mVTIControl->OnObjectEvent = [this](const std::string& name, std::vector<plat::Variant>& params) {
            VTIControl_ObjectEvent(name, params);
        };
    });
    // InitVTI runs only when a control is present and its object is an IXVTIControl.
    if (auto control = VTIControl()) plat::PassOver([&] { control->InitVTI(); });
}

void FTestGuide::RemoveVTI() {
    // Taken out first: a driver event during the calls below may enter again.
    auto extender = std::move(mVTIControl);
    mVTIControl = nullptr;
    // A re-entrant RemoveVTI finds the member already empty and returns here.
    if (!extender) return;
    if (auto control = extender->ObjectAs<drv::IXVTIControl>()) {
        // The reset is sent while the instrument is still in remote mode, and only then is remote
        // mode ended.
        plat::PassOver([&] { control->ResetInstrument(); });
        plat::PassOver([&] { control->EndRemote(); });
    }
    plat::PassOver([&] {
        // The control is removed only if the name still maps to this same object, so a newer
        // driver control added under that name meanwhile stays in place.
        if (Controls().Shared(drv::kVTIControlName) == extender) Controls().Remove(drv::kVTIControlName);
    });
}

void FTestGuide::ShowMeasurements() {
    auto result = Result();
    int32_t count = 0;
    plat::PassOver([&] {
        // count stays 0 when there is no result, so the grid is not asked to display anything.
        if (result) count = result->MeasurementCount();
    });
    auto grid = ResultView();
    if (count > 0 && grid) {
        plat::PassOver([&] { grid->DisplayResults(result); });
        // The grid is made editable only when HasTypedReadings holds for the current test id;
        // other grids keep their edit mode.
        if (HasTypedReadings(TestID())) plat::PassOver([&] { grid->SetEditMode(true); });
    }
    // The status beside the readings is theirs: a probe test's grid judges
    // nothing on display, so nothing else would show an earlier run's status.
    ShowResultStatus();
}

// This sets only Stop and Abort. A later SetButtonStates turns Stop off again and sets Abort to
// the opposite of its argument.
void FTestGuide::EnableStopAndAbortButtons(bool enable) {
    plat::PassOver([&] { toolbar_->SetButtonEnabled(kStop, enable); });
    plat::PassOver([&] { toolbar_->SetButtonEnabled(kAbort, enable); });
}

void FTestGuide::InitGuide(const host::TestElementPtr& element, const std::shared_ptr<host::ITestSetup>& setup,
                           const std::shared_ptr<CMtiData2>& identity) {
    std::string title;
    plat::PassOver([&] { title = host::HostApplication().Title(); });
    // The host's title is used whenever it comes back non-empty; otherwise the translated text is
    // used.
    SetCaption(title.empty() ? host::TranslateText(kSection, "20087::TEST GUIDE") : title);

    element_ = element;
    running_ = false;
    // TestID reads element_, so element_ must be assigned first. Every later configuration and
    // typed-readings check uses the id taken here.
    const int32_t testId = TestID();

    plat::PassOver([&] { contents_->Setup(element, setup); });
    // xrvResult is created in Form_Load; without Load first, the pane receives a null control.
    plat::PassOver([&] { contents_->SetMainControl(xrvResult); });

    plat::PassOver([&] {
        // The caller's identity replaces the pane's data only when it carries a firmware version
        // or a serial number. An identity with both empty leaves the pane's data untouched.
        if (identity && (!identity->FWVersion().empty() || !identity->SerialNo().empty()))
            mtiData_->SetMtiData(identity);
    });
    // The pane's index is kept so the identity pane can be selected at the end, once the window is
    // attached.
    const int32_t mtiPane = AddMtiPane();
    plat::PassOver([&] { mtiData_->InitMTI(HasConfiguration(testId)); });

    InitResultView();
    ShowHelpPage();

    plat::PassOver([&] { toolbar_->Setup(7, 3); });
    // SetButtonStates never sets kExpectedValues, so within this window this is the only change to
    // that button.
    if (!HasConfiguration(testId)) plat::PassOver([&] { toolbar_->SetButtonEnabled(kExpectedValues, false); });
    plat::PassOver([&] { toolbar_->Initialize(element, setup); });

    if (!HasTypedReadings(testId)) {
        auto grid = ResultView();
        bool probeRows = false;
        plat::PassOver([&] {
            auto runStandards = setup ? setup->LimitStandards() : nullptr;
            // Probe rows are shown when the setup's standards list is present but empty. Otherwise
            // the element decides: probe rows when its limits have no standards list or an empty
            // one, and none when it has no limits. Example: a setup list of 2 standards with
            // element limits of 0 standards falls through to the element and gives probe rows.
            if (runStandards && runStandards->Count() == 0) {
                probeRows = true;
            } else if (auto limits = element ? element->Limits() : nullptr) {
                auto standards = limits->Standards();
                probeRows = !standards || standards->Count() == 0;
            }
        });
        if (probeRows && grid) plat::PassOver([&] { grid->InitProbeTest(); });
    }

    SetButtonStates(true);
    plat::PassOver([&] { contents_->SetWindow(*this); });
    // Sizing comes after the grid setup and SetWindow because it measures the grid's columns as
    // they were just set up.
    SizeToContents();

    // The flag is not a member of this window. Only a guide opened while it is still unset selects
    // the identity pane, and it then sets the flag for later guides.
    if (!IdentityPaneShown()) {
        plat::PassOver([&] { contents_->SelectPane(mtiPane); });
        SetIdentityPaneShown(true);
    }
}

void FTestGuide::ResetRun() {
    if (auto grid = ResultView()) plat::PassOver([&] { grid->InitTest(); });
    plat::PassOver([&] { toolbar_->SetStatus(0); });
}

void FTestGuide::CompleteRun() {
    // Ignored unless a run is in progress. running_ stays true here, so a later EndRun is still
    // needed.
    if (!running_) return;
    SetBusy({}, false);
    if (auto grid = ResultView()) {
        plat::PassOver([&] { grid->FireTestResultsChangedEvent(); });
        plat::PassOver([&] { grid->SetEditMode(true); });
    }
    // With running_ still true, this makes a flagged Start abort rather than go back.
    SetButtonStates(true);
}

void FTestGuide::EndRun() {
    // Only typed-reading tests leave edit mode here; CompleteRun had made the grid editable.
    if (HasTypedReadings(TestID()))
        if (auto grid = ResultView()) plat::PassOver([&] { grid->SetEditMode(false); });
    running_ = false;
    SetBusy({}, false);
    SetButtonStates(true);
}

std::shared_ptr<CMtiData2> FTestGuide::CurrentMtiData() const { return mtiData_->GetMtiData(); }

std::string FTestGuide::HelpFileName(int32_t testId) {
    const TestKind* kind = FindTestKind(testId);
    return kind ? std::string(kind->helpFile) : std::string();
}

// ---- Window life ---------------------------------------------------------

void FTestGuide::Form_Load() {
    plat::PassOver([&] {
        auto picture = host::HostResources().Picture(101);
        // The icon is set only when the host picture exists and its resource is present; otherwise
        // no icon is set.
        if (picture && plat::ui::HasPictureResource(picture->ResourceName()))
            SetIcon(plat::ui::LoadResPicture(picture->ResourceName()));
    });
    plat::PassOver([&] {
        // The control may already exist, so its place, tab index, visibility and handler are
        // applied again on each load rather than added twice.
        xrvResult = GetOrAddControl(*this, "XResultView", "xrvResult");
        xrvResult->Move(600, 3720, 8175, 1095);
        xrvResult->SetTabIndex(2);
        xrvResult->SetVisible(true);
        xrvResult->OnObjectEvent = [this](const std::string& name, std::vector<plat::Variant>& params) {
            xrvResult_ObjectEvent(name, params);
        };
    });
    plat::PassOver([&] {
        xhhHtmlHelp = GetOrAddControl(*this, "XHtmlHelp", "xhhHtmlHelp");
        xhhHtmlHelp->Move(6840, 2040, 1935, 1335);
        xhhHtmlHelp->SetTabIndex(3);
        xhhHtmlHelp->SetVisible(true);
    });
}

void FTestGuide::Form_Resize() {
    plat::PassOver([&] {
        // The toolbar keeps its height and is pinned to the bottom, and the pane takes the rest.
        // Example: inner height 5535 with a 585-twip toolbar gives a pane 4950 high and the
        // toolbar at 4950. When h is 0 or less the pane keeps its old size.
        const int32_t h = ScaleHeight() - xtbToolbar.Height();
        if (h > 0) xcpContents.Move(0, 0, ScaleWidth(), h);
        xtbToolbar.Move(0, h, ScaleWidth(), xtbToolbar.Height());
    });
}

void FTestGuide::Form_QueryUnload(bool& cancel, plat::ui::UnloadMode mode) {
    // Only the close box is intercepted; every other unload mode passes through uncancelled.
    if (mode != plat::ui::UnloadMode::ControlMenu) return;
    // The close box is Abort: the test stops its run and hides the window, and
    // unloads it once the driver's call has returned (never under a command).
    cancel = true;
    EndReadingEntry();
    AbortRun();
    if (Visible()) plat::PassOver([&] { Hide(); });
}

void FTestGuide::SizeToContents() {
    // The design's twips were drawn for a smaller font: the window opens at least wide
    // enough for every toolbar button, the whole limit selector and the grid's columns.
    plat::PassOver([&] {
        // Width starts at the larger of the inner width and the toolbar's minimum. The columns
        // figure is the sum of all grid columns plus one vertical scroll bar, in twips.
        int32_t width = std::max(ScaleWidth(), toolbar_->MinimumWidth());
        const auto page = xrvResult ? xrvResult->ObjectAs<plat::ui::UserControl>() : nullptr;
        const auto* grid = page ? FirstGrid(*page) : nullptr;
        if (grid) {
            const plat::ui::TextMetrics& metrics = plat::ui::Metrics();
            const int32_t frame = kGridFramePixels * metrics.TwipsPerPixelX();
            int32_t columns = metrics.VScrollBarWidth() * metrics.TwipsPerPixelX();
            for (int32_t col = 0; col < grid->Cols(); ++col) columns += grid->ColWidth(col);
            // The window widens only when the columns overflow the grid plus its frame. Example:
            // at 15 twips per pixel with a 17-pixel scroll bar, 255 plus columns of 3000 and 3000
            // gives 6255. A 6000-twip grid plus a 60-twip frame is 6060, which is under 6255, so
            // the page must fit 6315.
            if (columns > grid->Width() + frame) width = std::max(width, contents_->WidthForPage(columns + frame));
        }
        // Only the width changes and the height is kept; the window never shrinks here.
        if (width > ScaleWidth()) SetInnerSize(width, ScaleHeight());
    });
}

void FTestGuide::Form_Unload() {
    // The pane is released and cleared before the window drops its own references to the element,
    // grid and viewer.
    plat::PassOver([&] { contents_->Release(*this); });
    plat::PassOver([&] { contents_->Clear(); });
    // After unload, TestID returns 0 and Result returns null.
    element_.reset();
    xrvResult.reset();
    xhhHtmlHelp.reset();
}

// ---- Private operations --------------------------------------------------

int32_t FTestGuide::TestID() const {
    int32_t id = 0;
    plat::PassOver([&] {
        // The id stays 0 when no element is set.
        if (element_) id = element_->TestID();
    });
    return id;
}

std::shared_ptr<host::IResultData> FTestGuide::Result() const {
    std::shared_ptr<host::IResultData> result;
    plat::PassOver([&] {
        if (element_) result = element_->Result();
    });
    return result;
}

int32_t FTestGuide::ConfigurationFlags() const {
    // 3 has both low bits set, so without a configuration, or with one that is not an SpO2
    // simulation config, both Skip and N/A are enabled.
    int32_t flags = 3;
    if (!HasConfiguration(TestID())) return flags;
    plat::PassOver([&] {
        if (auto config = std::dynamic_pointer_cast<CSpO2SimulationConfig>(element_->Configuration()))
            flags = config->EnableBtnFlags();
    });
    return flags;
}

void FTestGuide::SetButtonStates(bool enable) {
    const int32_t flags = ConfigurationFlags();
    bool hasStatus = false;
    plat::PassOver([&] {
        auto result = Result();
        // Previous is allowed only once the result carries a non-zero status.
        hasStatus = result && result->Status() != 0;
    });
    auto set = [&](int32_t id, bool on) { plat::PassOver([&] { toolbar_->SetButtonEnabled(id, on); }); };
    set(kPrevious, enable && hasStatus);
    set(kNA, enable && (flags & 2) != 0);  // the N/A flag gates the N/A button
    set(kStop, false);  // Stop acts on a run in progress: the test enables it with Abort
    set(kAbort, !enable);
    set(kStart, enable);
    set(kReserved, enable);
    set(kNext, enable);
    set(kSkip, enable && (flags & 1) != 0);
}

void FTestGuide::Raise(const std::function<void()>& event) {
    if (!event) return;
    // keep holds the window alive while the handler runs, provided the window is shared-owned. The
    // copy survives a handler that reassigns its own On* member.
    auto keep = weak_from_this().lock();
    auto copy = event;
    copy();
}

void FTestGuide::ButtonClicked(int32_t id, bool flag) {
    auto keep = weak_from_this().lock();
    EndReadingEntry();
    switch (id) {
    case kStop: ConfirmStop(); break;
    case kNA: Raise(OnNA); break;
    case kPrevious:
        RegSaveMtiData();
        Raise(OnPrevious);
        break;
    case kAbort: AbortRun(); break;
    case kStart: {
        bool previousPressed = false;
        plat::PassOver([&] { previousPressed = toolbar_->ButtonValue(kPrevious); });
        // If flagged while running, the run is aborted. If flagged while Previous is pressed, the
        // identity is saved and the guide goes back. In any other case, the identity is saved and
        // a run starts.
        if (flag && running_) {
            AbortRun();
        } else if (flag && previousPressed) {
            RegSaveMtiData();
            Raise(OnPrevious);
        } else {
            RegSaveMtiData();
            StartRun();
        }
        break;
    }
    case kNext:
        RegSaveMtiData();
        Raise(OnNextTest);
        break;
    case kSkip: Raise(OnSkip); break;
    default: break;
    }
    // The status is refreshed after every click, even one for an id with no action.
    ShowResultStatus();
}

void FTestGuide::EndReadingEntry() {
    // A reading typed without Enter is kept, or refused, as a focus move would
    // have it, while the result it belongs to is still the test's: a Start
    // that empties the result must not get it afterwards.
    auto page = xrvResult ? xrvResult->ObjectAs<plat::ui::UserControl>() : nullptr;
    if (!page) return;
    plat::PassOver([&] {
        // Every grid on the page ends its edit, unlike SizeToContents, which measures only the
        // first grid.
        for (const auto& control : page->Controls())
            if (auto* grid = dynamic_cast<plat::ui::Grid*>(control.get())) grid->EndEditing();
    });
}

void FTestGuide::ShowResultStatus() {
    plat::PassOver([&] {
        // With no result, the toolbar's status is left as it was.
        if (auto result = Result()) toolbar_->SetStatus(result->Status());
    });
}

void FTestGuide::RegSaveMtiData() {
    try {
        mtiData_->RegSave();
    } catch (...) {
        // An abort goes on up before the once-only logic, so it never sets the told flag.
        plat::RethrowAbort();
        // Told once: each later step of the run would fail alike, and the run goes on.
        if (mtiSaveFailureTold_) return;
        mtiSaveFailureTold_ = true;
        const std::string why = host::FailureText();
        plat::PassOver([&] {
            plat::ui::MsgBox(host::TranslateText(kSection,
                                                 "21204::The instrument's type, serial number and firmware could "
                                                 "not be saved: %%1",
                                                 {plat::Variant(why)}),
                             plat::ui::vbOKOnly | plat::ui::vbExclamation);
        });
    }
}

void FTestGuide::StartRun() {
    SetButtonStates(false);
    // SetButtonStates(false) turned Abort on, so it is switched off again. The test enables Stop
    // and Abort itself through EnableStopAndAbortButtons.
    plat::PassOver([&] { toolbar_->SetButtonEnabled(kAbort, false); });
    SetBusy({}, true);
    running_ = true;
    // running_ is set before the event, so a handler that calls CompleteRun finds the run in
    // progress.
    Raise(OnStartTest);
}

void FTestGuide::AbortRun() {
    plat::PassOver([&] { toolbar_->SetButtonEnabled(kAbort, false); });
    plat::PassOver([&] { toolbar_->SetButtonEnabled(kStop, false); });
    // running_ is not cleared here; until EndRun, a flagged Start aborts again.
    Raise(OnAbortTest);
    SetBusy({}, false);
}

void FTestGuide::ConfirmStop() {
    bool confirmed = false;
    plat::PassOver([&] { confirmed = host::HostApplication().ConfirmStop(); });
    // Stop is raised only when the host confirms.
    if (confirmed) Raise(OnStopTest);
}

void FTestGuide::SetBusy(const std::string& text, bool busy) {
    // Every call in this window passes an empty text, so only the busy indicator changes.
    if (!text.empty()) plat::PassOver([&] { toolbar_->SetStatusText(host::TranslateText(kSection, text)); });
    plat::PassOver([&] {
        toolbar_->Busy().SetVisible(busy);
        toolbar_->Busy().SetRunning(busy);
    });
}

void FTestGuide::InitResultView() {
    auto grid = ResultView();
    if (!grid) return;
    // The grid gets its owner before it is initialised and filled, and is refreshed once after
    // both.
    plat::PassOver([&] { grid->SetOwner(element_); });
    plat::PassOver([&] { grid->InitTest(); });
    ShowMeasurements();
    plat::PassOver([&] { grid->Refresh(); });
}

void FTestGuide::ShowHelpPage() {
    bool shown = false;
    if (auto help = HtmlHelp()) plat::PassOver([&] { shown = help->Initialize(HelpFileName(TestID())); });
    // The viewer becomes the pane's help control only when Initialize reports a page was shown.
    if (shown) {
        plat::PassOver([&] { contents_->SetHelpControl(xhhHtmlHelp); });
    } else if (xhhHtmlHelp) {
        // An empty viewer left at its place would cover the pages.
        plat::PassOver([&] { xhhHtmlHelp->SetVisible(false); });
    }
}

int32_t FTestGuide::AddMtiPane() {
    int32_t index = 0;
    plat::PassOver([&] {
        auto item = std::make_shared<host::CContentPaneItem>();
        item->SetStyle(255);
        item->SetBackColor(mtiData_->BackColor());
        plat::ui::Picture picture;
        plat::PassOver([&] { picture = plat::ui::LoadResPicture("PELMO2MTI1"); });
        item->SetPicture(picture);
        item->SetSelectedPicture(picture);
        item->SetCaption(host::TranslateText(kSection, "462::MTI Data"));
        // index stays 0 unless AddPane runs to its end.
        index = contents_->AddPane(item, SharedObjectControl(*this, "xmdMtiData"));
    });
    return index;
}

void FTestGuide::StandardChanged() {
    auto grid = ResultView();
    if (!grid) return;
    plat::PassOver([&] {
        // With no selection, the grid keeps its current standard.
        if (!toolbar_->HasSelectedStandard()) return;
        const auto selected = toolbar_->GetSelectedStandard();
        grid->SelectStandard(selected.name, selected.text, selected.useExpected);
    });
}

void FTestGuide::xrvResult_ObjectEvent(const std::string& name, const std::vector<plat::Variant>& params) {
    // Readings are relayed only for typed-reading tests and only for the results-changed event.
    // When EventReadings yields nothing, no handler runs.
    if (!HasTypedReadings(TestID()) || name != kTestResultsChangedEvent) return;
    const auto readings = EventReadings(params);
    if (!readings || !OnTestResultsChanged) return;
    // The window is kept alive and the handler copied, as in Raise.
    auto keep = weak_from_this().lock();
    auto handler = OnTestResultsChanged;
    handler(readings->spo2, readings->bpm);
}

void FTestGuide::VTIControl_ObjectEvent(const std::string& name, const std::vector<plat::Variant>& params) {
    if (name != drv::kCommunicationErrorEvent) return;
    auto error = drv::EventError(params);  // none unless parameter 0 is an error object
    if (!error || !OnCommunicationError) return;
    // The same keep-alive and copy as in Raise protect against a handler that unloads the window.
    auto keep = weak_from_this().lock();
    auto handler = OnCommunicationError;
    handler(error);
}

}  // namespace plugin

/*
 * Keeps one shared CMtiData2 record and the boxes equal in both directions: each box's OnChange
 * copies its text into the record, and ShowRecord copies the record into the boxes. LoadType fills
 * the record for one type from that type's registry subkey. RegSave writes the record back to that
 * subkey and stores the type as the last one used. When code selects a combo entry it sets
 * selectingByCode_, so the click handler does not reload the values from the registry.
 */
#include "plugin/shell/x_mti_data.h"

#include "host/registry_key.h"
#include "plugin/config/builtin_makes.h"
#include "plugin/config/captions.h"
#include "platform/values/first_failure.h"
#include "platform/values/pass_over.h"
#include "platform/values/text.h"

namespace plugin {

namespace {

// Compares plain character codes, so only the ASCII digits '0' to '9' count.
bool IsDigit(int32_t key) { return key >= '0' && key <= '9'; }
bool IsLetter(int32_t key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

// Selecting the whole text on focus lets the first typed key replace the old value instead of
// adding to it.
void SelectAll(plat::ui::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int32_t>(box.Text().size()));
}

}  // namespace

XMTIData::XMTIData() {
    lblTitle.SetCaption("462::MTI data");
    lblTitle.SetFontName("Arial Black");
    lblMtiType.SetCaption("22016::MTI type");
    lblSerial.SetCaption("22017::Serial number");
    lblFirmWare.SetCaption("22018::Firmware version");
    cboMtiType.SetStyle(plat::ui::ComboStyle::DropdownList);
    lblTitle.Move(120, 120, 3600, 360);
    lblMtiType.Move(120, 600, 1800, 285);
    cboMtiType.Move(2040, 600, 2400, 315);
    lblSerial.Move(120, 1035, 1800, 285);
    txtSerial.Move(2040, 1035, 2400, 315);
    lblFirmWare.Move(120, 1470, 1800, 285);
    txtFirmware.Move(2040, 1470, 2400, 315);
    cboMtiType.SetTabIndex(0);
    txtSerial.SetTabIndex(1);
    txtFirmware.SetTabIndex(2);

    // The OnChange handlers also run for the SetText calls in ShowRecord, so the record follows
    // every change to a box, whether it was typed or set by code.
    cboMtiType.OnClick = [this] { cboMtiType_Click(); };
    txtFirmware.OnChange = [this] { record_->SetFWVersion(txtFirmware.Text()); };
    txtSerial.OnChange = [this] { record_->SetSerialNo(txtSerial.Text()); };
    txtFirmware.OnKeyPress = [this](int32_t& keyAscii) { txtFirmware_KeyPress(keyAscii); };
    txtSerial.OnKeyPress = [this](int32_t& keyAscii) { txtSerial_KeyPress(keyAscii); };
    txtFirmware.OnGotFocus = [this] { SelectAll(txtFirmware); };
    txtSerial.OnGotFocus = [this] { SelectAll(txtSerial); };

    // Start.
    plat::PassOver([&] { TranslateControls("Pelmo2", *this); });
    // The record must exist before LoadType and ShowRecord write into it and before any OnChange
    // handler fires.
    record_ = std::make_shared<CMtiData2>();
    std::string lastType = GetRegistryString(kMtiDataKey, "Type");
    // A stored type that IsKnownMtiType rejects falls back to kMtiTypeF, so LoadType always reads
    // from one of the two known subkeys.
    if (!IsKnownMtiType(lastType)) lastType = std::string(kMtiTypeF);
    LoadType(lastType);
    // The list is filled after LoadType, so SelectRecordType below finds the loaded type among the
    // two entries.
    plat::PassOver([&] {
        cboMtiType.Clear();
        cboMtiType.AddItem(std::string(kMtiTypeF));
        cboMtiType.AddItem(std::string(kMtiTypeFE));
    });
    SelectRecordType();
    ShowRecord();
}

// Changes only the record. The boxes keep their old text until ShowRecord runs.
void XMTIData::LoadType(const std::string& mtiType) {
    const std::string key = MtiTypeKey(mtiType);
    record_->SetMtiType(mtiType);
    record_->SetSerialNo(plat::Trim(GetRegistryString(key, "Serial")));
    record_->SetFWVersion(plat::Trim(GetRegistryString(key, "Firmware")));
}

void XMTIData::ShowRecord() {
    // Copies: each SetText copies the box back into the record.
    const std::string firmware = record_->FWVersion();
    const std::string serial = record_->SerialNo();
    plat::PassOver([&] { txtFirmware.SetText(firmware); });
    plat::PassOver([&] { txtSerial.SetText(serial); });
}

// If no entry matches, the current selection stays as it is. The flag is cleared on both paths so
// that later operator picks still load their values.
void XMTIData::SelectRecordType() {
    plat::PassOver([&] {
        for (int32_t i = 0; i < cboMtiType.ListCount(); ++i) {
            // As the list box itself matches a text: letter case ignored.
            if (!plat::EqualsNoCase(cboMtiType.List(i), record_->MtiType())) continue;
            selectingByCode_ = true;
            try {
                cboMtiType.SetListIndex(i);
            } catch (...) {
                selectingByCode_ = false;
                throw;
            }
            selectingByCode_ = false;
            return;
        }
    });
}

// An operator pick replaces the record's serial number and firmware with the values stored for the
// new type. Values typed for the previous type and not written by RegSave are not kept.
void XMTIData::cboMtiType_Click() {
    if (selectingByCode_) return;
    plat::PassOver([&] { LoadType(cboMtiType.Text()); });
    ShowRecord();
}

// Setting keyAscii to 0 cancels the key. Only digits, '.', ',' and backspace get through, so
// typing "1.2a" leaves "1.2".
void XMTIData::txtFirmware_KeyPress(int32_t& keyAscii) {
    if (!(IsDigit(keyAscii) || keyAscii == '.' || keyAscii == ',' || keyAscii == plat::ui::vbKeyBack)) keyAscii = 0;
}

// Only ASCII letters, digits and backspace get through. A '-' or a space is refused.
void XMTIData::txtSerial_KeyPress(int32_t& keyAscii) {
    if (!(IsLetter(keyAscii) || IsDigit(keyAscii) || keyAscii == plat::ui::vbKeyBack)) keyAscii = 0;
}

void XMTIData::RegSave() {
    // Any other type would name no subkey of its own: an empty one writes into
    // the parent key, one holding a backslash nests keys.
    if (!IsKnownMtiType(record_->MtiType())) return;
    // Each step runs whatever became of the one before; the first failure then goes on up.
    plat::FirstFailure failure;
    // The type goes under kMtiDataKey, which the constructor reads back as the last type. Firmware
    // and serial number go under the type's own subkey, the same one LoadType reads.
    failure.Run([&] {
        auto key = std::make_shared<host::CRegistryKey>();
        key->Create(host::HKey::LocalMachine, kMtiDataKey);
        key->WriteValue("Type", record_->MtiType());
    });
    failure.Run([&] {
        auto key = std::make_shared<host::CRegistryKey>();
        key->Create(host::HKey::LocalMachine, MtiTypeKey(record_->MtiType()));
        key->WriteValue("Firmware", record_->FWVersion());
        key->WriteValue("Serial", record_->SerialNo());
    });
    failure.Rethrow();
}

// A null record changes nothing.
void XMTIData::SetMtiData(const std::shared_ptr<CMtiData2>& data) {
    if (!data) return;
    // An unknown type keeps the current one; serial number and firmware are taken all the same.
    if (IsKnownMtiType(data->MtiType())) record_->SetMtiType(data->MtiType());
    record_->SetSerialNo(data->SerialNo());
    record_->SetFWVersion(data->FWVersion());
    if (cboMtiType.ListCount() >= 1) SelectRecordType();
    ShowRecord();
}

// True leaves both types in the list and changes nothing.
void XMTIData::InitMTI(bool allowAllTypes) {
    if (allowAllTypes) return;
    // By its text: a second call must not remove the type that is left.
    plat::PassOver([&] {
        for (int32_t i = 0; i < cboMtiType.ListCount(); ++i)
            if (cboMtiType.List(i) == kMtiTypeF) {
                cboMtiType.RemoveItem(i);
                break;
            }
    });
    // If the record already holds kMtiTypeFE, the values it has are kept. Otherwise the values
    // stored for kMtiTypeFE replace them and are shown.
    if (record_->MtiType() != kMtiTypeFE) {
        LoadType(std::string(kMtiTypeFE));
        SelectRecordType();
        ShowRecord();
    }
}

}  // namespace plugin

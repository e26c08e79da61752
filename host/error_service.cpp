/*
 * Turns raised host errors into HostError exceptions and keeps a log of reported errors, echoing
 * each to stderr unless silenced. Raise builds the exception, whose composed text becomes its
 * what(). Report takes an exception apart into a ReportedError, and Record appends that to the
 * log. ErrorService gives the one shared instance, and FailureText reads the exception in hand.
 */
#include "host/error_service.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace host {

namespace {

std::string Compose(const std::string& source, ErrorNumber number, const std::string& location,
                    const std::string& description) {
    std::ostringstream out;
    // The number prints in upper-case hexadecimal, so number 53 gives "Error 0x35". The " from", "
    // in" and ": " parts are appended only when their text is not empty.
    out << "Error 0x" << std::hex << std::uppercase << number;
    if (!source.empty()) out << " from " << source;
    if (!location.empty()) out << " in " << location;
    if (!description.empty()) out << ": " << description;
    return out.str();
}

}  // namespace

HostError::HostError(std::string source, ErrorNumber number, std::string location, int32_t severity,
                     std::string description)
    : std::runtime_error(Compose(source, number, location, description)),
      source_(std::move(source)),
      number_(number),
      location_(std::move(location)),
      severity_(severity),
      description_(std::move(description)) {}

void CErrorService::Raise(const std::string& source, ErrorNumber number, const std::string& location,
                          int32_t severity, const plat::Variant& opt1, const plat::Variant&, const plat::Variant&,
                          const plat::Variant&, const plat::Variant&) {
    // An empty source, number 0 and an empty location ask to pass on the error in hand; with none
    // in hand, HostError 0 is thrown below.
    if (source.empty() && number == 0 && location.empty()) {
        if (auto current = std::current_exception()) std::rethrow_exception(current);
    }
    std::string description;
    try {
        description = opt1.AsString();
    } catch (const std::exception&) {
        // A description without a text form is left out.
    }
    throw HostError(source, number, location, severity, description);
}

void CErrorService::Report(const std::exception& error, const std::string& location) {
    ReportedError entry;
    // Only a HostError carries a source, number, location and severity; any other exception leaves
    // them empty or zero and gives only its what() text.
    if (auto* hostError = dynamic_cast<const HostError*>(&error)) {
        entry.source = hostError->Source();
        entry.number = hostError->Number();
        entry.location = hostError->Location();
        entry.severity = hostError->Severity();
        entry.description = hostError->Description();
    } else {
        entry.description = error.what();
    }
    entry.reportLocation = location;
    Record(std::move(entry));
}

void CErrorService::Report(std::exception_ptr error, const std::string& location) {
    if (!error) return;
    try {
        // Rethrowing is the way to reach the exception inside an exception_ptr; anything not
        // derived from std::exception is logged as "unknown error".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Report(e, location);
    } catch (...) {
        ReportedError entry;
        entry.description = "unknown error";
        entry.reportLocation = location;
        Record(std::move(entry));
    }
}

void CErrorService::ReportCurrent(const std::string& location) { Report(std::current_exception(), location); }

void CErrorService::Record(ReportedError entry) {
    if (echo_) {
        std::ostringstream out;
        out << "Orvik: error";
        // std::dec is restored, since the stream stays in hexadecimal and the severity that
        // follows must print in decimal.
        if (entry.number != 0) out << " 0x" << std::hex << std::uppercase << entry.number << std::dec;
        if (!entry.source.empty()) out << " from " << entry.source;
        if (entry.severity != 0) out << " (severity " << entry.severity << ")";
        if (!entry.location.empty()) out << " at " << entry.location;
        if (!entry.reportLocation.empty()) out << ", reported in " << entry.reportLocation;
        if (!entry.description.empty()) out << ": " << entry.description;
        std::cerr << out.str() << std::endl;
    }
    log_.push_back(std::move(entry));
}

CErrorService& ErrorService() {
    static CErrorService service;
    return service;
}

std::string FailureText() {
    try {
        // A bare throw rethrows the exception being handled; called outside a catch block it calls
        // std::terminate, hence the catch-only rule.
        throw;
    } catch (const HostError& e) {
        return e.Description().empty() ? e.what() : e.Description();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace host

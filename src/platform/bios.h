#pragma once
// The BIOS services the program calls: video (10h), equipment list (11h), system services (15h),
// and the equipment byte of the data area at 0040:0010.
#include <cstdint>
#include <vector>

namespace pp::platform {

class Machine;

class Bios {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  explicit Bios(Machine& machine);

  // Interrupt 10h, AH = 00h and AH = 01h.
  void SetVideoMode(std::uint8_t mode);
  void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line);
  // Interrupt 11h: the equipment word; bit 12 is set when a game port is installed.
  std::uint16_t EquipmentList();
  // Interrupt 15h: recorded, nothing else happens.
  void SystemServices(std::uint8_t ah, std::uint16_t bx);
  struct SystemServicesCall {
    std::uint8_t ah;
    std::uint16_t bx;
  };
  const std::vector<SystemServicesCall>& system_services_calls() const { return calls_; }

  // The byte at 0040:0010, held in conventional memory like the real one.
  std::uint8_t EquipmentByte();
  void SetEquipmentByte(std::uint8_t value);

 private:
  Machine& machine_;
  std::vector<SystemServicesCall> calls_;
};

}  // namespace pp::platform

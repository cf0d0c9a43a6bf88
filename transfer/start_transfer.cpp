#include "transfer/dump_transfer.h"

// StartTransfer is put together from the MIDI and file endpoints; until they exist it does
// nothing.
void CDumpTransfer::StartTransfer(int16_t /*direction*/) {}

#pragma once

// Registers the electricity screens that others open by class name:
// "QianfeiMingxiViewController" (an account's arrears) and
// "JiaofeiJiluViewController" (its payments), each with the property
// "userNumber", the account number (no query without it).
void registerElectricityScreens();

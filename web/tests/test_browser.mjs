// Debian's Chromium as every page test starts it: headless, no GPU, and no traffic of its own
// (only the tests' loopback server is reached). PP_CHROMIUM names another binary.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.PP_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

export function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

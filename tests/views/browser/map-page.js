// Loads the map page in a chromium given by path and runs the steps read from standard input, a
// JSON array of {"run": script}, {"eval": expression} and {"shot": file.png}; prints one JSON line
// per "eval".
// Exits 77 when playwright-core is not installed or the browser is missing, so the test skips.
//
//   node map-page.js PAGE_URL CHROMIUM < steps.json
'use strict';

const fs = require('fs');

let chromium;
try {
    ({ chromium } = require('playwright-core'));
} catch (e) {
    console.error('playwright-core is not installed here (scripts/setup installs it): ' + e.message);
    process.exit(77);
}

const [pageUrl, executable] = process.argv.slice(2);
if (!pageUrl || !executable) {
    console.error('usage: node map-page.js PAGE_URL CHROMIUM < steps.json');
    process.exit(2);
}
if (!fs.existsSync(executable)) {
    console.error('no browser at ' + executable);
    process.exit(77);
}

(async () => {
    const steps = JSON.parse(fs.readFileSync(0, 'utf8'));
    const browser = await chromium.launch({
        executablePath: executable,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--no-first-run'],
    });
    try {
        const page = await browser.newPage({ viewport: { width: 721, height: 300 } });
        page.on('pageerror', (e) => console.error('page error: ' + e.message));
        // Nothing but the page's own files: the map service is never reached from a test.
        await page.route('**/*', (route) =>
            route.request().url().startsWith('file:') ? route.continue() : route.abort());
        await page.goto(pageUrl);
        for (const step of steps) {
            if ('run' in step)
                await page.evaluate(step.run);
            else if ('shot' in step)
                await page.screenshot({ path: step.shot });
            else
                console.log(JSON.stringify(await page.evaluate(step.eval)));
        }
    } finally {
        await browser.close();
    }
})().catch((e) => {
    console.error(e.stack || String(e));
    process.exit(1);
});
